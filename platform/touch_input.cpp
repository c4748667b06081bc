#include "platform/touch_input.h"

#include "platform/system_library.h"

namespace {

using RegisterTouchWindowFn = BOOL(WINAPI*)(HWND, ULONG);

HMODULE g_user32 = nullptr;  // kept once loaded

}  // namespace

bool RegisterForTouch(HWND window, ULONG flags) {
    if (!g_user32) g_user32 = LoadSystemLibrary(L"user32.dll");
    if (!g_user32) return false;
    const auto registerTouch = reinterpret_cast<RegisterTouchWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(g_user32, "RegisterTouchWindow")));
    return registerTouch && registerTouch(window, flags) != FALSE;
}
