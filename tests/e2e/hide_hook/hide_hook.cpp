// Loaded into the program by a window hook of the e2e tests, so that the foreground moves as on
// Windows, with the test's key window as the other window: when the lens hides with the
// foreground, the key window gets it (Wine without a window manager leaves it with the hidden
// lens), counted in its property "E2EForegroundTaken"; and a show of the lens leaves it with the
// key window (Wine hands it to the window that the show activates). Only SetForegroundWindow of
// the program takes it then.
#include "platform/win.h"

namespace {

const wchar_t kLensClass[] = L"RealTimeMagnifier1";
const wchar_t kKeyWindowClass[] = L"E2EKeyWindow";
const wchar_t kCountProperty[] = L"E2EForegroundTaken";

bool IsLens(HWND window) {
    wchar_t name[64] = {};
    return GetClassNameW(window, name, 64) && lstrcmpW(name, kLensClass) == 0;
}

// Whether the key window had the foreground when the lens's show began.
bool g_keysHadIt = false;

void CountTaken(HWND keys) {
    const auto count = reinterpret_cast<INT_PTR>(GetPropW(keys, kCountProperty));
    SetPropW(keys, kCountProperty, reinterpret_cast<HANDLE>(count + 1));
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK AfterLensMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION) return CallNextHookEx(nullptr, code, wParam, lParam);
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    const bool changing = message->message == WM_WINDOWPOSCHANGING;
    if ((changing || message->message == WM_WINDOWPOSCHANGED) && IsLens(message->hwnd)) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        HWND keys = FindWindowW(kKeyWindowClass, nullptr);
        if (keys && (pos->flags & SWP_HIDEWINDOW) && !changing && GetForegroundWindow() == message->hwnd) {
            SetForegroundWindow(keys);
            CountTaken(keys);
        }
        // Wine gives the foreground to a window that a show activates; Windows leaves it with the
        // window of another program that has it.
        if (keys && (pos->flags & SWP_SHOWWINDOW)) {
            if (changing)
                g_keysHadIt = GetForegroundWindow() == keys;
            else if (g_keysHadIt && GetForegroundWindow() != keys)
                SetForegroundWindow(keys);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
