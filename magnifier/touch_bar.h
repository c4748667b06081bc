#pragma once

// Where the touch bar goes beside the lens, free of Windows.
#include "magnifier/geometry.h"

// The bar's window: as wide as the lens and 56 rows high, the 45-row bar in it from barTop on;
// the other rows are transparent.
struct TouchBarPlacement {
    LensRect window;
    int barTop = 0;
};

inline constexpr int kTouchBarHeight = 45;
inline constexpr int kTouchBarWindowHeight = 56;

// Outside full screen the bar lies above the lens, with one free row between them, when that fits
// inside the work area of the lens's monitor; otherwise below it in the same way (the window's top
// 10 transparent rows over the lens's bottom, then one free row, then the bar); and where neither
// fits, at the work area's top. In full screen it lies over the lens's top rows. Horizontally it is
// kept inside the work area, so that both buttons can be reached.
TouchBarPlacement PlaceTouchBar(const LensRect& lens, bool fullScreen, const LensRect& workArea);
