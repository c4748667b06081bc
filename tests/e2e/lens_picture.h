#pragma once

// What the lens of the program should show: its place and its picture, by the program's own
// geometry, checked against the test pattern on the screen.
#include <string>

#include "driver.h"
#include "magnifier/geometry.h"

namespace e2e {

// Lens and source for a 600 x 150 lens (or full screen) on the current virtual screen.
LensPlacement Expected(POINT pointer, float zoom, bool fullScreen);
bool SameRect(const RECT& a, const LensRect& b);
// Compares every pixel of the window's client area with the pattern enlarged from the source, the
// picture starting at the window's outer corner. Empty when all match, else the first mismatches.
// The lens's own painting fills the lens; a Magnification control (controlZoom > 0) scales the
// source by exactly the zoom, and only that part is compared. Where the program's touch bar covers
// the lens (full screen), the lens is not compared.
std::string LensPictureMismatch(HWND lens, const LensPlacement& want, float controlZoom = 0.0f);

}  // namespace e2e
