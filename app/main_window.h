#pragma once

#include "platform/win.h"

// The hidden main window: receives every command of the program; shown, it is the help screen.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
