// The floor for the lens at rest: one layered top-most window and a 20 ms timer that reads the
// pointer and the key state once per tick and does nothing else. It announces on its standard
// output when its measured stretch begins and ends, so that whoever started it can read what the
// process used in between; see bench/rest.py.
#include <cstdio>
#include <cwchar>

#include "bench/rest_phase.h"
#include "platform/win.h"

namespace {

volatile LONG g_sink = 0;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_TIMER && wParam == 1) {
        POINT p{};
        GetCursorPos(&p);
        const SHORT ctrl = GetKeyState(VK_CONTROL);
        g_sink = p.x + p.y + ctrl;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const double seconds = argc > 1 ? _wtof(argv[1]) : 4.0;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"OptivaneBenchRestFloor";
    RegisterClassExW(&wc);
    POINT p{};
    GetCursorPos(&p);
    // The size and place of the lens at its defaults.
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP,
                                  p.x - 300, p.y - 75, 600, 150, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetTimer(window, 1, 20, nullptr);
    RunRestPhase("floor", seconds);
    DestroyWindow(window);
    return 0;
}
