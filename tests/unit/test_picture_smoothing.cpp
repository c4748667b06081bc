// The smoothed enlargement of the lens picture on small pictures. Expected colours come from a
// plain bilinear interpolation in double precision written out here, or were worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "magnifier/picture_filter.h"
#include "magnifier/picture_smoothing.h"

namespace {

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// The colour at target pixel (i, j): its centre taken back onto the source area, the four source
// pixels around that point mixed by their distances; positions left of or above the first pixel's
// centre take that pixel, neighbours past the source's edge repeat the edge.
std::uint32_t Bilinear(const std::vector<std::uint32_t>& src, int sw, int sh, int x, int y, int w, int h, int tw,
                       int th, int i, int j) {
    const double px = std::max(0.0, (i + 0.5) * w / tw - 0.5), py = std::max(0.0, (j + 0.5) * h / th - 0.5);
    const int cx = static_cast<int>(px), cy = static_cast<int>(py);
    const double fx = px - cx, fy = py - cy;
    auto at = [&](int c, int r) {
        c = std::min(std::max(c, 0), sw - 1);
        r = std::min(std::max(r, 0), sh - 1);
        return src[static_cast<size_t>(r) * sw + c];
    };
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double top = Channel(at(x + cx, y + cy), shift) * (1 - fx) + Channel(at(x + cx + 1, y + cy), shift) * fx;
        const double bottom =
            Channel(at(x + cx, y + cy + 1), shift) * (1 - fx) + Channel(at(x + cx + 1, y + cy + 1), shift) * fx;
        out |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// Channels within `slack` of each other, the top byte 0.
std::string Differs(std::uint32_t got, std::uint32_t want, int slack) {
    if (got >> 24 != 0) return "top byte set";
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(Channel(got, shift) - Channel(want, shift)) > slack) return "channel " + std::to_string(shift);
    return "";
}

struct StretchCase {
    const char* what;
    int sw, sh;      // source picture
    int x, y, w, h;  // area of it
    int tw, th;      // target
    int slack;       // allowed difference per channel
};

constexpr StretchCase kCases[] = {
    {"zoom 4 of a whole 2 x 2 picture", 2, 2, 0, 0, 2, 2, 8, 8, 1},
    {"zoom 4 of the middle of a 5 x 4 picture, neighbours read outside the area", 5, 4, 1, 1, 3, 2, 12, 8, 1},
    {"zoom 3.5 across and 2.5 down", 4, 3, 0, 0, 4, 3, 14, 7, 1},
    {"an area at the picture's right and lower edges", 5, 4, 3, 2, 2, 2, 9, 9, 1},
    {"zoom 1 is a plain copy", 4, 2, 0, 0, 4, 2, 4, 2, 0},
    {"zoom 1 of an area inside the picture", 6, 5, 2, 1, 3, 3, 3, 3, 0},
    {"a picture made smaller", 8, 6, 0, 0, 8, 6, 3, 2, 1},
};

// Colours with every channel different, and a top byte that the result must not carry.
std::vector<std::uint32_t> Colourful(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = 0x7F000000u | static_cast<std::uint32_t>((i * 97 + 13) % 256) << 16 |
               static_cast<std::uint32_t>((i * 151 + 40) % 256) << 8 | static_cast<std::uint32_t>((i * 61 + 200) % 256);
    return p;
}

TEST(Smoothing, EachPixelIsTheBilinearMixOfItsFourSourcePixels) {
    for (const StretchCase& c : kCases) {
        const std::vector<std::uint32_t> src = Colourful(c.sw, c.sh);
        std::vector<std::uint32_t> out(static_cast<size_t>(c.tw) * c.th, 0xDEADBEEFu);
        SmoothStretcher stretcher;
        stretcher.Stretch(SourcePicture{src.data(), c.sw, c.sh}, c.x, c.y, c.w, c.h, out.data(), c.tw, c.th,
                          kColorFilterNone);
        for (int j = 0; j < c.th; ++j)
            for (int i = 0; i < c.tw; ++i) {
                const std::uint32_t want = Bilinear(src, c.sw, c.sh, c.x, c.y, c.w, c.h, c.tw, c.th, i, j);
                const std::uint32_t got = out[static_cast<size_t>(j) * c.tw + i];
                EXPECT_EQ(Differs(got, want, c.slack), "")
                    << c.what << ": pixel " << i << "," << j << " is " << std::hex << got << ", wanted " << want;
            }
    }
}

// The 1/256 steps exactly: the target pixel's centre taken back onto the source in 1/65536 of a
// pixel, its weights the 8 bits below the whole pixels, each channel mixed across as
// (left * (256 - wx) + right * wx + 128) / 256 in whole numbers, then the two rows down alike.
std::uint32_t Stepped(const std::vector<std::uint32_t>& src, int sw, int sh, int x, int y, int w, int h, int tw, int th,
                      int i, int j) {
    auto position = [](int k, int length, int target) {
        const long long p = (2LL * k + 1) * length * 65536 / (2LL * target) - 32768;
        return p < 0 ? 0 : p;
    };
    auto mix = [](std::uint32_t a, std::uint32_t b, int weight) {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            out |= static_cast<std::uint32_t>((Channel(a, shift) * (256 - weight) + Channel(b, shift) * weight + 128) /
                                              256)
                   << shift;
        return out;
    };
    auto at = [&](int c, int r) {
        return src[static_cast<size_t>(std::min(std::max(r, 0), sh - 1)) * sw + std::min(std::max(c, 0), sw - 1)];
    };
    const long long px = position(i, w, tw), py = position(j, h, th);
    const int cx = x + static_cast<int>(px >> 16), cy = y + static_cast<int>(py >> 16);
    const int wx = static_cast<int>(px >> 8 & 255), wy = static_cast<int>(py >> 8 & 255);
    return mix(mix(at(cx, cy), at(cx + 1, cy), wx), mix(at(cx, cy + 1), at(cx + 1, cy + 1), wx), wy);
}

TEST(Smoothing, EveryPixelIsExactlyItsMixInWholeSteps) {
    // Widths that are and are not a multiple of four pixels, so that pixels taken four at a time
    // and the last ones of a row both count; every weight from 0 to 255 occurs.
    const struct {
        int sw, sh, x, y, w, h, tw, th;
    } cases[] = {{37, 23, 0, 0, 37, 23, 301, 97},
                 {37, 23, 5, 3, 20, 11, 80, 44},
                 {37, 23, 4, 2, 13, 9, 255, 254},
                 {9, 7, 0, 0, 9, 7, 3, 2},
                 {40, 30, 8, 8, 16, 12, 1280, 6}};
    for (const auto& c : cases) {
        const std::vector<std::uint32_t> src = Colourful(c.sw, c.sh);
        std::vector<std::uint32_t> out(static_cast<size_t>(c.tw) * c.th, 0xDEADBEEFu);
        SmoothStretcher stretcher;
        stretcher.Stretch(SourcePicture{src.data(), c.sw, c.sh}, c.x, c.y, c.w, c.h, out.data(), c.tw, c.th,
                          kColorFilterNone);
        for (int j = 0; j < c.th; ++j)
            for (int i = 0; i < c.tw; ++i)
                ASSERT_EQ(out[static_cast<size_t>(j) * c.tw + i],
                          Stepped(src, c.sw, c.sh, c.x, c.y, c.w, c.h, c.tw, c.th, i, j))
                    << c.tw << "x" << c.th << " from " << c.w << "x" << c.h << ", pixel " << i << "," << j;
    }
}

TEST(Smoothing, TheSameStretcherFollowsNewSizesAreasAndPictures) {
    // What is kept from one call must not leak into the next: tables of other sizes, rows of the
    // picture before (the screen copy changes between refreshes, its size does not).
    std::vector<std::uint32_t> src = Colourful(6, 5);
    SmoothStretcher stretcher;
    const struct {
        int x, y, w, h, tw, th;
    } calls[] = {
        {0, 0, 6, 5, 24, 20}, {2, 1, 3, 3, 12, 12}, {2, 1, 3, 3, 9, 12}, {1, 1, 3, 3, 9, 12}, {0, 0, 2, 2, 8, 8}};
    for (size_t n = 0; n < 2 * std::size(calls); ++n) {
        const auto& c = calls[n % std::size(calls)];
        if (n == std::size(calls))
            for (std::uint32_t& pixel : src) pixel ^= 0x00A5C3E1u;  // a new picture, same sizes
        std::vector<std::uint32_t> out(static_cast<size_t>(c.tw) * c.th);
        stretcher.Stretch(SourcePicture{src.data(), 6, 5}, c.x, c.y, c.w, c.h, out.data(), c.tw, c.th,
                          kColorFilterNone);
        for (int j = 0; j < c.th; ++j)
            for (int i = 0; i < c.tw; ++i)
                ASSERT_EQ(Differs(out[static_cast<size_t>(j) * c.tw + i],
                                  Bilinear(src, 6, 5, c.x, c.y, c.w, c.h, c.tw, c.th, i, j), 1),
                          "")
                    << "area " << c.x << "," << c.y << " " << c.w << "x" << c.h << " into " << c.tw << "x" << c.th
                    << ", pixel " << i << "," << j;
    }
}

TEST(Smoothing, AreasOfOneColourStayExactlyThatColour) {
    // Two blocks of 4 x 4 pixels side by side; at zoom 4 every target pixel whose four source pixels
    // lie in one block shows that block's colour unmixed.
    const std::uint32_t a = 0x00C06020, b = 0x00204060;
    std::vector<std::uint32_t> src(8 * 4);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 8; ++col) src[static_cast<size_t>(r) * 8 + col] = col < 4 ? a : b;
    std::vector<std::uint32_t> out(32 * 16);
    SmoothStretcher stretcher;
    stretcher.Stretch(SourcePicture{src.data(), 8, 4}, 0, 0, 8, 4, out.data(), 32, 16, kColorFilterNone);
    int mixed = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 32; ++i) {
            const std::uint32_t got = out[static_cast<size_t>(j) * 32 + i];
            // The centre of target column i lies at source x = (i + 0.5) / 4 - 0.5: between source
            // columns 3 and 4 for target columns 14 to 17, inside one block elsewhere.
            if (i < 14)
                EXPECT_EQ(got, a) << "pixel " << i << "," << j;
            else if (i > 17)
                EXPECT_EQ(got, b) << "pixel " << i << "," << j;
            else if (got != a && got != b)
                ++mixed;
        }
    EXPECT_EQ(mixed, 4 * 16);
}

TEST(Smoothing, TheColourFilterIsAppliedToTheSmoothedPicture) {
    // Black to white at zoom 4: the target centres stand at source x = -0.375, -0.125 (both the
    // first pixel), 0.125, 0.375, 0.625, 0.875, then past the last centre. 255 times those
    // fractions is 31.9, 95.6, 159.4, 223.1.
    const std::uint32_t src[2] = {0x00000000, 0x00FFFFFF};
    const int ramp[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    const struct {
        int filter;
        bool inverted;
    } rows[] = {{kColorFilterNone, false},
                {kColorFilterInverted, true},
                {kColorFilterGreyscale, false},
                {kColorFilterInvertedGreyscale, true}};
    for (const auto& row : rows) {
        std::uint32_t out[8];
        SmoothStretcher stretcher;
        stretcher.Stretch(SourcePicture{src, 2, 1}, 0, 0, 2, 1, out, 8, 1, row.filter);
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t v = static_cast<std::uint32_t>(row.inverted ? 255 - ramp[i] : ramp[i]);
            EXPECT_EQ(out[i], v << 16 | v << 8 | v) << "filter " << row.filter << ", pixel " << i;
        }
    }
}

TEST(Smoothing, NothingIsWrittenForAnEmptyAreaOrTarget) {
    const std::uint32_t src[4] = {1, 2, 3, 4};
    std::uint32_t out[4] = {9, 9, 9, 9};
    SmoothStretcher stretcher;
    stretcher.Stretch(SourcePicture{src, 2, 2}, 0, 0, 0, 2, out, 2, 2, kColorFilterNone);
    stretcher.Stretch(SourcePicture{src, 2, 2}, 0, 0, 2, 0, out, 2, 2, kColorFilterNone);
    stretcher.Stretch(SourcePicture{src, 2, 2}, 0, 0, 2, 2, out, 0, 2, kColorFilterNone);
    stretcher.Stretch(SourcePicture{nullptr, 2, 2}, 0, 0, 2, 2, out, 2, 2, kColorFilterNone);
    stretcher.Stretch(SourcePicture{src, 0, 0}, 0, 0, 2, 2, out, 2, 2, kColorFilterNone);
    for (std::uint32_t v : out) EXPECT_EQ(v, 9u);
}

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST(Smoothing, AnAreaBesideOrBelowThePictureMakesNothing) {
    // Each area lies wholly outside the 4 x 4 picture, some with edges at the ends of the integers.
    const struct {
        int x, y, w, h;
    } areas[] = {
        {kMax, 0, 2, 2},    {0, kMax, 2, 2},        {kMax, kMax, kMax, kMax},
        {kMin, 0, kMax, 2}, {0, kMin, 2, kMax},     {-10, 0, 5, 2},
        {4, 0, 2, 2},       {0, 4, 2, 2},           {0, -3, 2, 3},
        {kMin, kMin, 1, 1}, {kMax - 1, 0, kMax, 4},
    };
    const std::vector<std::uint32_t> src = Colourful(4, 4);
    for (const auto& a : areas) {
        std::vector<std::uint32_t> out(8 * 8, 0xDEADBEEFu);
        SmoothStretcher stretcher;
        EXPECT_NO_THROW(stretcher.Stretch(SourcePicture{src.data(), 4, 4}, a.x, a.y, a.w, a.h, out.data(), 8, 8,
                                          kColorFilterInverted))
            << "area " << a.x << "," << a.y << " " << a.w << "x" << a.h;
        for (std::uint32_t v : out)
            ASSERT_EQ(v, 0xDEADBEEFu) << "area " << a.x << "," << a.y << " " << a.w << "x" << a.h;
    }
}

TEST(Smoothing, AnAreaReachingFarOutsideThePictureRepeatsItsEdges) {
    // Areas that start inside (or end inside) and reach to the ends of the integers: every position
    // past the picture takes its edge pixels, as for any area over the edge.
    const struct {
        const char* what;
        int x, y, w, h, tw, th;
    } cases[] = {
        {"from the last column to the end of the integers", 3, 0, kMax, 4, 8, 8},
        {"from far left into the first columns", -(1 << 30), 0, (1 << 30) + 2, 4, 8, 8},
        {"from far above into the first rows", 0, -(1 << 30), 4, (1 << 30) + 2, 8, 8},
        {"the whole integer range from 0 into a wide lens", 0, 0, kMax, 1, 40000, 1},
    };
    const std::vector<std::uint32_t> src = Colourful(4, 4);
    for (const auto& c : cases) {
        std::vector<std::uint32_t> out(static_cast<size_t>(c.tw) * c.th, 0xDEADBEEFu);
        SmoothStretcher stretcher;
        stretcher.Stretch(SourcePicture{src.data(), 4, 4}, c.x, c.y, c.w, c.h, out.data(), c.tw, c.th,
                          kColorFilterNone);
        for (int j = 0; j < c.th; ++j)
            for (int i = 0; i < c.tw; ++i)
                ASSERT_EQ(Differs(out[static_cast<size_t>(j) * c.tw + i],
                                  Bilinear(src, 4, 4, c.x, c.y, c.w, c.h, c.tw, c.th, i, j), 1),
                          "")
                    << c.what << ": pixel " << i << "," << j;
    }
}

}  // namespace
