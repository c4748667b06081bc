#pragma once

// What the lens of the program should show: its place and its picture, worked out here from the
// numbers of the case, and checked against the test pattern on the screen.
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Where the lens should be (its outer rectangle) and which screen area it should show enlarged.
struct ExpectedLens {
    Rect lens;
    Rect source;
    int width = 0;
    int height = 0;
};

// Lens and source for a 600 x 150 lens without frame offset (or full screen) on the current
// virtual screen.
ExpectedLens Expected(POINT pointer, float zoom, bool fullScreen);
bool SameRect(const RECT& a, const Rect& b);
// Compares every pixel of the window's client area with the pattern enlarged from the source, the
// picture starting at the window's outer corner. Empty when all match, else the first mismatches.
// The lens's own painting fills the lens; a Magnification control (controlZoom > 0) scales the
// source by exactly the zoom, and only that part is compared. With inverted, against the inverted
// pattern. Where the program's touch bar covers the lens (full screen), the lens is not compared.
// leaveOut: a screen area that is not compared either.
std::string LensPictureMismatch(HWND lens, const ExpectedLens& want, float controlZoom = 0.0f, bool inverted = false,
                                const RECT& leaveOut = RECT{});

// The brightness of a 0x00RRGGBB colour, 0 to 255.
int Luma(COLORREF c);

// A cursor's pixels as drawn over white, from its own masks: which are dark, which stay light.
struct CursorOverWhite {
    int width = 0, height = 0;
    POINT hotSpot{};
    std::vector<int> shade;  // 1 dark, 0 light, -1 neither (a blend)
    // Where its masks leave what lies under it as it is.
    std::vector<bool> transparent;
    // How each pixel lays over any picture: (picture if keeps, else black) XOR xorColour
    // (0x00RRGGBB); only where `laid` (not where an alpha channel blends).
    std::vector<bool> laid, keeps;
    std::vector<COLORREF> xorColour;
};
CursorOverWhite ReadCursor(HCURSOR cursor);

}  // namespace e2e
