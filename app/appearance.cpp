#include "app/appearance.h"

BOOL EnableDpiAwareness() {
    static HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32) return FALSE;
    using SetProcessDPIAwareFn = BOOL(WINAPI*)();
    auto setAware =
        reinterpret_cast<SetProcessDPIAwareFn>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
    return setAware ? setAware() : FALSE;
}

// Dark title bars are not built yet: dark mode stays unsupported.
void InitDarkMode() {}
bool DarkModeActive() { return false; }
bool AllowDarkModeForWindow(HWND, bool) { return false; }
void RefreshTitleBarDarkMode(HWND) {}
