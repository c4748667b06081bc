#pragma once

#include "platform/win.h"

// Everything the program asks of the Desktop Window Manager (dwmapi.dll), resolved at run time.

using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);

struct DwmApi {
    DwmIsCompositionEnabledFn isCompositionEnabled = nullptr;
};

// The lens's composition query, only when some other part of the process has already loaded the
// library: the lens never loads it itself. Resolved on the first call (the library as loaded at that
// moment); the same answer afterwards.
const DwmApi& Dwm();

// DWMWA_USE_IMMERSIVE_DARK_MODE through DwmSetWindowAttribute, for the main window's title bar. The
// library is loaded for the call only and released afterwards, so that nothing else of the program
// finds it loaded because of this.
bool SetDwmDarkTitleBar(HWND window, bool dark);
