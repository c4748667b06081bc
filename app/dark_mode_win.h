#pragma once

#include "app/dark_mode.h"
#include "platform/win.h"

// Dark title bars: decided once at start-up (only when the process is DPI-aware), given to the main
// window only.
void InitDarkMode();
bool IsHighContrast();
bool DarkModeActive();
bool AllowDarkModeForWindow(HWND window, bool allow);
void AllowDarkModeForApp(bool allow);
void RefreshTitleBarDarkMode(HWND window);

// The process-wide decision, for a look at what start-up found.
const DarkMode& TheDarkMode();
