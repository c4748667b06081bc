#pragma once

#include "platform/win.h"

// Paints the main window's client area: the help screen.
void PaintHelp(HDC dc, HWND window);
