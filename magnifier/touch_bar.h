#pragma once

// Where the touch bar goes beside the lens, and how large it is, free of Windows.
#include "magnifier/geometry.h"

// The bar's sizes in pixels of the lens's monitor. At 96 DPI: a 45-row bar with 85-pixel buttons in
// a 56-row window whose top lies 46 rows above the lens (the bar and one free row); at other DPIs
// each of them scaled by DPI / 96, rounded, so that a button is as large to a finger at 200 % as
// at 100 %.
struct TouchBarMetrics {
    int barHeight = 45;
    int buttonWidth = 85;
    int windowHeight = 56;
    int aboveLens = 46;
};

// A size of 96 DPI at the given DPI, rounded to the nearest pixel (halves away from zero); a DPI of
// 0 or below counts as 96.
int ScaleForDpi(int size, int dpi);
TouchBarMetrics TouchBarMetricsForDpi(int dpi);

// The bar's window: as wide as the lens (no wider than the work area) and windowHeight rows high, the barHeight-row bar
// in it from barTop on; the other rows are transparent.
struct TouchBarPlacement {
    LensRect window;
    int barTop = 0;
};

// Outside full screen the bar lies above the lens, with its free rows between them, when that fits
// inside the work area of the lens's monitor; otherwise below it in the same way (the window's top
// transparent rows over the lens's bottom, then the free rows, then the bar); and where neither
// fits, at the work area's top. In full screen it lies over the lens's top rows. Horizontally it is
// kept inside the work area, and cut to its width where the lens is wider, so that both buttons can
// be reached. The work area is that of one monitor: in full screen over several monitors, the one
// the caller chose (the pointer's).
TouchBarPlacement PlaceTouchBar(const LensRect& lens, bool fullScreen, const LensRect& workArea,
                                const TouchBarMetrics& metrics = TouchBarMetrics{});
