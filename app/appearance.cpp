#include "app/appearance.h"

// Dark title bars are not built yet: dark mode stays unsupported.
void InitDarkMode() {}
bool DarkModeActive() { return false; }
bool AllowDarkModeForWindow(HWND, bool) { return false; }
void RefreshTitleBarDarkMode(HWND) {}
