#pragma once

// The one lens of a test process that runs with the stand-in Magnification.dll in the system folder
// (a prefix of its own, prepared by the test set-up): the lens loads it as it loads the system's
// library and takes the control in modes 1 and 2. Null when the system folder has no such library
// or the lens was made without it.
#include <string>

#include "driver.h"
#include "one_lens.h"

inline HWND EnsureLensWithMagnification() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring library = std::wstring(folder) + L"\\Magnification.dll";
    if (GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    if (!EnsureLens() || !g_lens.MagnificationEligible()) return nullptr;
    return g_lens.Window();
}
