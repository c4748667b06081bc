#pragma once

#include "platform/win.h"

// The Desktop Window Manager (dwmapi.dll), only when some other part of the process has already
// loaded it: the program never loads it itself.

using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);

struct DwmApi {
    DwmIsCompositionEnabledFn isCompositionEnabled = nullptr;
};

// Resolved on the first call (the library as loaded at that moment); the same answer afterwards.
const DwmApi& Dwm();
