#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/lens_settings.h"

// The lens's picture options, free of Windows: the colour filters over 32-bit pixels and the
// colour matrices that the Magnification control applies for the same filters.

// The "color_filter" values, kColorFilterCount of them.
enum ColorFilter : int {
    kColorFilterNone = 0,
    kColorFilterInverted = 1,
    kColorFilterGreyscale = 2,
    kColorFilterInvertedGreyscale = 3,
};

// The filter after `filter` in the order of the I key, back to none after the last.
int NextColorFilter(int filter);

// The Rec. 709 luma of an 8-bit colour, rounded, in integer arithmetic.
int Luma709(int red, int green, int blue);

// Applies the filter in place to `count` pixels 0xAARRGGBB (a 32-bit DIB section's order); the top
// byte is kept. Filter 0 and unknown filters leave the pixels as they are.
void ApplyColorFilter(std::uint32_t* pixels, std::size_t count, int filter);

// A colour matrix as the Magnification control takes it: a row vector (R, G, B, A, 1) of values
// 0..1 times the matrix gives the colour shown; row 4 adds its values.
struct ColorMatrix {
    float v[5][5];
};
// The matrix of a filter; the identity for filter 0 and unknown filters.
ColorMatrix ColorFilterMatrix(int filter);
