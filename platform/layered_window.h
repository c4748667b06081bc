#pragma once

#include "platform/win.h"

// The layered-window functions of user32, where the system has them.

using SetLayeredWindowAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

struct LayeredWindowApi {
    SetLayeredWindowAttributesFn setAttributes = nullptr;
    UpdateLayeredWindowFn update = nullptr;
};

// Resolved on the first call; the same answer afterwards.
const LayeredWindowApi& LayeredWindows();

// UpdateLayeredWindow where the system has it; FALSE where it is missing.
BOOL UpdateLayered(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                   BLENDFUNCTION* blend, DWORD flags);
