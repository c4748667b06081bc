#pragma once

// The one lens of the test process, made by whichever test asks first, with an owner window of its
// own; the lens's window, or null when it could not be made.
#include "magnifier/lens.h"

inline HWND EnsureLens() {
    if (!g_lens.Window()) {
        HWND owner =
            CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_lens.Create(700, 300, 2.0f, owner);
    }
    return g_lens.Window();
}

// Changes settings of the one lens in memory, as taking a profile's settings would; nothing is
// applied to the window or saved.
template <class Change>
void ChangeLensSettings(Change change) {
    LensSettings settings = g_lens.Settings();
    change(settings);
    g_lens.SetSettings(settings);
}
