#pragma once

#include "platform/win.h"

// Dark title bars.
void InitDarkMode();
bool DarkModeActive();
bool AllowDarkModeForWindow(HWND window, bool allow);
void RefreshTitleBarDarkMode(HWND window);
