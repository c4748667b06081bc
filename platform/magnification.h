#pragma once

#include "platform/win.h"

// The Magnification API (Magnification.dll), where the system has it.

struct MagTransformMatrix {
    float v[3][3];
};

// Scales by zoom in both directions.
inline MagTransformMatrix MagTransform(float zoom) {
    return MagTransformMatrix{{{zoom, 0.0f, 0.0f}, {0.0f, zoom, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

using MagInitializeFn = BOOL(WINAPI*)();
using MagUninitializeFn = BOOL(WINAPI*)();
using MagSetWindowTransformFn = BOOL(WINAPI*)(HWND, MagTransformMatrix*);
using MagSetWindowSourceFn = BOOL(WINAPI*)(HWND, RECT);
using MagSetWindowFilterListFn = BOOL(WINAPI*)(HWND, DWORD, int, HWND*);

struct MagnificationApi {
    HMODULE module = nullptr;  // loaded, kept for the process
    MagInitializeFn initialize = nullptr;
    MagUninitializeFn uninitialize = nullptr;
    MagSetWindowTransformFn setWindowTransform = nullptr;
    MagSetWindowSourceFn setWindowSource = nullptr;
};

// Loads the library and resolves its functions on the first call; the same answer afterwards.
const MagnificationApi& Magnification();

// MagSetWindowFilterList, looked up on its first use with a reference of the library of its own;
// null when it is missing (and not looked for again).
MagSetWindowFilterListFn MagnificationFilterList();
