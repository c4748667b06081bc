#pragma once

// The one lens of a test process that runs with the stand-in Magnification.dll: the library is
// loaded before the lens is made, so that the lens finds it already loaded and takes the control
// in modes 1 and 2. Null when the stand-in is not named (OPTIVANE_MAGSTUB) or the lens was made
// without it.
#include <cstdlib>

#include "driver.h"
#include "one_lens.h"

inline HWND EnsureLensWithMagnification() {
    const char* stub = std::getenv("OPTIVANE_MAGSTUB");
    if (!stub) return nullptr;
    if (!g_lens.Window()) LoadLibraryW(e2e::ToWindowsPath(stub).c_str());
    if (!EnsureLens() || !g_lens.MagnificationEligible()) return nullptr;
    return g_lens.Window();
}
