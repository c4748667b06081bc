#pragma once

#include "platform/win.h"

// Makes the process DPI-aware where it is not yet: a process whose manifest declared it so (per
// monitor on Windows 8.1 and later) is left as it is; otherwise SetProcessDPIAware, where the
// system has it. Non-zero when the process is DPI-aware afterwards, as far as the system can tell;
// where it cannot tell, the result of SetProcessDPIAware (0 without that function).
BOOL EnableDpiAwareness();

// The DPI of the monitor a window is on (GetDpiForWindow, Windows 10 1607 and later); 96 where the
// system lacks the function or does not know the window.
int WindowDpi(HWND window);
