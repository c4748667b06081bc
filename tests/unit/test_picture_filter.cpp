// The lens's colour filters on small pictures whose expected colours were worked out by hand from
// the Rec. 709 weights 0.2126, 0.7152, 0.0722.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "magnifier/picture_filter.h"

namespace {

// A 4 x 2 picture as a 32-bit DIB section holds it, 0xAARRGGBB, row by row. The last pixel carries
// a top byte, which every filter leaves alone.
constexpr std::uint32_t kPicture[8] = {
    0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF,  // red, green, blue, white
    0x00000000, 0x00808080, 0x00123456, 0x7FC86432,  // black, grey 128, (18,52,86), (200,100,50)
};

struct FilterCase {
    int filter;
    std::uint32_t expected[8];
};

// Lumas: red 54.21, green 182.38, blue 18.41, white 255, black 0, grey 128, (18,52,86) 47.23,
// (200,100,50) 117.65.
constexpr FilterCase kFilterCases[] = {
    {kColorFilterNone,
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00808080, 0x00123456, 0x7FC86432}},
    {kColorFilterInverted,
     {0x0000FFFF, 0x00FF00FF, 0x00FFFF00, 0x00000000, 0x00FFFFFF, 0x007F7F7F, 0x00EDCBA9, 0x7F379BCD}},
    {kColorFilterGreyscale,
     {0x00363636, 0x00B6B6B6, 0x00121212, 0x00FFFFFF, 0x00000000, 0x00808080, 0x002F2F2F, 0x7F767676}},
    {kColorFilterInvertedGreyscale,
     {0x00C9C9C9, 0x00494949, 0x00EDEDED, 0x00000000, 0x00FFFFFF, 0x007F7F7F, 0x00D0D0D0, 0x7F898989}},
    // A value the program does not know changes nothing.
    {7, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00808080, 0x00123456, 0x7FC86432}},
};

TEST(ColorFilter, EachFilterGivesTheExpectedColoursOfASmallPicture) {
    for (const FilterCase& c : kFilterCases) {
        std::uint32_t pixels[8];
        std::copy(std::begin(kPicture), std::end(kPicture), pixels);
        ApplyColorFilter(pixels, std::size(pixels), c.filter);
        for (size_t i = 0; i < std::size(pixels); ++i)
            EXPECT_EQ(pixels[i], c.expected[i]) << "filter " << c.filter << ", pixel " << i % 4 << "," << i / 4;
    }
}

TEST(ColorFilter, OnlyTheGivenCountOfPixelsChanges) {
    std::uint32_t pixels[8];
    std::copy(std::begin(kPicture), std::end(kPicture), pixels);
    ApplyColorFilter(pixels, 3, kColorFilterInverted);
    EXPECT_EQ(pixels[2], 0x00FFFF00u);
    for (size_t i = 3; i < std::size(pixels); ++i) EXPECT_EQ(pixels[i], kPicture[i]) << "pixel " << i;
}

TEST(ColorFilter, GreyscaleWeightsOnPureColours) {
    const struct {
        int r, g, b, luma;
    } rows[] = {{255, 0, 0, 54}, {0, 255, 0, 182}, {0, 0, 255, 18}, {255, 255, 255, 255}, {0, 0, 0, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Luma709(row.r, row.g, row.b), row.luma) << row.r << "," << row.g << "," << row.b;
}

TEST(ColorFilter, LumaStaysWithinOneOfTheExactWeightsAndKeepsGreys) {
    for (int v = 0; v < 256; ++v) EXPECT_EQ(Luma709(v, v, v), v) << "grey " << v;
    int worst = 0;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                const double exact = 0.2126 * r + 0.7152 * g + 0.0722 * b;
                const int off = std::abs(Luma709(r, g, b) - static_cast<int>(std::lround(exact)));
                if (off > worst) worst = off;
            }
    EXPECT_LE(worst, 1);
}

TEST(ColorFilter, TheIKeyOrderGoesThroughAllFourAndBack) {
    EXPECT_EQ(NextColorFilter(kColorFilterNone), kColorFilterInverted);
    EXPECT_EQ(NextColorFilter(kColorFilterInverted), kColorFilterGreyscale);
    EXPECT_EQ(NextColorFilter(kColorFilterGreyscale), kColorFilterInvertedGreyscale);
    EXPECT_EQ(NextColorFilter(kColorFilterInvertedGreyscale), kColorFilterNone);
    EXPECT_EQ(NextColorFilter(9), kColorFilterNone);
    EXPECT_EQ(NextColorFilter(-1), kColorFilterNone);
}

// The colour shown for (r, g, b) in 0..1: the row vector (r, g, b, 1, 1) times the matrix.
void Shown(const ColorMatrix& m, const float in[3], float out[3]) {
    const float vector[5] = {in[0], in[1], in[2], 1.0f, 1.0f};
    for (int col = 0; col < 3; ++col) {
        out[col] = 0;
        for (int row = 0; row < 5; ++row) out[col] += vector[row] * m.v[row][col];
    }
}

TEST(ColorFilter, TheControlsMatricesShowTheSameColoursAsTheOwnPass) {
    const float inputs[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0.8f, 0.4f, 0.2f}};
    // Expected per filter and input, by hand: 1 - c for inverted, the luma in every channel for grey.
    const float expected[4][6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0.8f, 0.4f, 0.2f}},
        {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}, {1, 1, 1}, {0.2f, 0.6f, 0.8f}},
        {{0.2126f, 0.2126f, 0.2126f},
         {0.7152f, 0.7152f, 0.7152f},
         {0.0722f, 0.0722f, 0.0722f},
         {1, 1, 1},
         {0, 0, 0},
         {0.4706f, 0.4706f, 0.4706f}},
        {{0.7874f, 0.7874f, 0.7874f},
         {0.2848f, 0.2848f, 0.2848f},
         {0.9278f, 0.9278f, 0.9278f},
         {0, 0, 0},
         {1, 1, 1},
         {0.5294f, 0.5294f, 0.5294f}},
    };
    for (int filter = 0; filter < kColorFilterCount; ++filter) {
        const ColorMatrix m = ColorFilterMatrix(filter);
        for (size_t i = 0; i < std::size(inputs); ++i) {
            float out[3];
            Shown(m, inputs[i], out);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(out[c], expected[filter][i][c], 1e-5f) << "filter " << filter << ", input " << i;
        }
        // Alpha passes through unchanged and the constant row keeps its 1.
        EXPECT_EQ(m.v[3][3], 1.0f) << "filter " << filter;
        EXPECT_EQ(m.v[4][4], 1.0f) << "filter " << filter;
    }
    const ColorMatrix unknown = ColorFilterMatrix(5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(unknown.v[r][c], r == c ? 1.0f : 0.0f);
}

}  // namespace
