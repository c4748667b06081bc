#pragma once

#include "platform/win.h"

// SetProcessDPIAware when the system has it; 0 otherwise.
BOOL EnableDpiAwareness();
void InitDarkMode();
bool DarkModeActive();
bool AllowDarkModeForWindow(HWND window, bool allow);
void RefreshTitleBarDarkMode(HWND window);
