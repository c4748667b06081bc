#pragma once

// The one lens of the test process, made by whichever test asks first, with an owner window of its
// own; the lens's window, or null when it could not be made.
#include "magnifier/lens.h"

inline HWND EnsureLens() {
    if (!g_lens.m_hwnd) {
        HWND owner =
            CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_lens.Create(700, 300, 2.0f, owner);
    }
    return g_lens.m_hwnd;
}
