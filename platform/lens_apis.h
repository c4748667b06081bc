#pragma once

#include "platform/win.h"

// System functions the lens uses only where the system has them, resolved at run time. Each
// pointer stays null when its module or entry is missing; callers test it and do nothing.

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
using SetLayeredWindowAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);

struct LensApis {
    HMODULE magnification = nullptr;  // loaded, kept for the process
    MagSetWindowTransformFn magSetWindowTransform = nullptr;
    MagInitializeFn magInitialize = nullptr;
    MagUninitializeFn magUninitialize = nullptr;
    MagSetWindowSourceFn magSetWindowSource = nullptr;

    HMODULE user32 = nullptr;
    SetLayeredWindowAttributesFn setLayeredWindowAttributes = nullptr;
    UpdateLayeredWindowFn updateLayeredWindow = nullptr;

    HMODULE dwmapi = nullptr;  // only when already loaded by someone else
    DwmIsCompositionEnabledFn dwmIsCompositionEnabled = nullptr;

    HMODULE filterModule = nullptr;  // a second reference of its own
    bool filterLookedUp = false;
    MagSetWindowFilterListFn magSetWindowFilterList = nullptr;
};

extern LensApis g_lensApis;

// Resolves the Magnification, layered-window and DWM groups; each group once.
void LoadLensApis();
// Resolves MagSetWindowFilterList on first use; false when it is missing.
bool LoadFilterListApi();

// Wine draws layered windows into copies of the screen, where Windows leaves them out.
bool ScreenCopyShowsLayeredWindows();
