#pragma once

#include "platform/win.h"

// UpdateLayeredWindow, resolved at run time; the system's answer, or FALSE where it is missing.
BOOL UpdateLayered(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                   BLENDFUNCTION* blend, DWORD flags);
