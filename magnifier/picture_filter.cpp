#include "magnifier/picture_filter.h"

namespace {

// Rec. 709 weights 0.2126, 0.7152, 0.0722 in 16-bit fixed point; they add up to exactly 65536, so
// white stays 255 and grey stays grey.
constexpr std::uint32_t kWeightRed = 13933;
constexpr std::uint32_t kWeightGreen = 46871;
constexpr std::uint32_t kWeightBlue = 4732;
static_assert(kWeightRed + kWeightGreen + kWeightBlue == 65536);

inline std::uint32_t LumaOf(std::uint32_t pixel) {
    return (kWeightRed * (pixel >> 16 & 0xFF) + kWeightGreen * (pixel >> 8 & 0xFF) + kWeightBlue * (pixel & 0xFF) +
            32768) >>
           16;
}

}  // namespace

int NextColorFilter(int filter) { return filter >= 0 && filter < kColorFilterCount - 1 ? filter + 1 : 0; }

int Luma709(int red, int green, int blue) {
    return static_cast<int>(LumaOf(static_cast<std::uint32_t>(red & 0xFF) << 16 |
                                   static_cast<std::uint32_t>(green & 0xFF) << 8 |
                                   static_cast<std::uint32_t>(blue & 0xFF)));
}

void ApplyColorFilter(std::uint32_t* pixels, std::size_t count, int filter) {
    switch (filter) {
        case kColorFilterInverted:
            for (std::size_t i = 0; i < count; ++i) pixels[i] ^= 0x00FFFFFFu;
            break;
        case kColorFilterGreyscale:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t y = LumaOf(pixels[i]);
                pixels[i] = (pixels[i] & 0xFF000000u) | y << 16 | y << 8 | y;
            }
            break;
        case kColorFilterInvertedGreyscale:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t y = 255 - LumaOf(pixels[i]);
                pixels[i] = (pixels[i] & 0xFF000000u) | y << 16 | y << 8 | y;
            }
            break;
        default: break;
    }
}

ColorMatrix ColorFilterMatrix(int filter) {
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) m.v[i][i] = 1.0f;
    const bool grey = filter == kColorFilterGreyscale || filter == kColorFilterInvertedGreyscale;
    const bool inverted = filter == kColorFilterInverted || filter == kColorFilterInvertedGreyscale;
    if (grey) {
        const float weights[3] = {0.2126f, 0.7152f, 0.0722f};
        for (int in = 0; in < 3; ++in)
            for (int out = 0; out < 3; ++out) m.v[in][out] = weights[in];
    }
    if (inverted) {
        for (int in = 0; in < 3; ++in)
            for (int out = 0; out < 3; ++out) m.v[in][out] = -m.v[in][out];
        for (int out = 0; out < 3; ++out) m.v[4][out] = 1.0f;
    }
    return m;
}
