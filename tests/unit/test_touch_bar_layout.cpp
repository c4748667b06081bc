// Where the touch bar goes: above the lens when there is room on its monitor, else below it, and
// never off the monitor's work area to the left or the right; and its sizes at the monitor's DPI.
#include <gtest/gtest.h>

#include <iterator>

#include "magnifier/touch_bar.h"

namespace {

TEST(TouchBarLayout, SizesScaleWithTheDpiRoundedToTheNearestPixel) {
    struct Row {
        int dpi;
        TouchBarMetrics want;  // bar height, button width, window height, rows from window top to lens
    };
    const Row rows[] = {
        {96, {45, 85, 56, 46}},
        {120, {56, 106, 70, 58}},   // 45 x 1.25 = 56.25, 85 x 1.25 = 106.25, 46 x 1.25 = 57.5
        {144, {68, 128, 84, 69}},   // 45 x 1.5 = 67.5, 85 x 1.5 = 127.5
        {168, {79, 149, 98, 81}},   // 45 x 1.75 = 78.75, 85 x 1.75 = 148.75, 46 x 1.75 = 80.5
        {192, {90, 170, 112, 92}},  // twice each
        {288, {135, 255, 168, 138}},
        {72, {34, 64, 42, 35}},  // 45 x 0.75 = 33.75, 85 x 0.75 = 63.75, 46 x 0.75 = 34.5
        {0, {45, 85, 56, 46}},   // no DPI known: as at 96
        {-144, {45, 85, 56, 46}},
    };
    for (const Row& r : rows) {
        const TouchBarMetrics m = TouchBarMetricsForDpi(r.dpi);
        EXPECT_EQ(m.barHeight, r.want.barHeight) << r.dpi;
        EXPECT_EQ(m.buttonWidth, r.want.buttonWidth) << r.dpi;
        EXPECT_EQ(m.windowHeight, r.want.windowHeight) << r.dpi;
        EXPECT_EQ(m.aboveLens, r.want.aboveLens) << r.dpi;
    }
    EXPECT_EQ(ScaleForDpi(-45, 144), -68);  // halves away from zero on both sides
    EXPECT_EQ(ScaleForDpi(20000000, 192), 40000000) << "20000000 x 192 does not fit 32 bits on the way";
}

TEST(TouchBarLayout, AboveWhenThereIsRoomElseBelowAndInsideTheWorkArea) {
    // A 1280 x 800 monitor with a 40-pixel taskbar at the bottom, unless a row says otherwise.
    const LensRect work{0, 0, 1280, 760};
    struct Row {
        const char* name;
        LensRect lens;
        bool fullScreen;
        LensRect workArea;
        LensRect window;
        int barTop;
        int dpi = 96;
    };
    const Row rows[] = {
        // Bar rows 254..298, row 299 free, the lens from 300 on.
        {"room above", {100, 300, 700, 450}, false, work, {100, 254, 700, 310}, 0},
        {"just room above", {100, 46, 700, 196}, false, work, {100, 0, 700, 56}, 0},
        // Lens rows ..195; window from 186: row 196 free, bar rows 197..241.
        {"one row short above", {100, 45, 700, 196}, false, work, {100, 186, 700, 242}, 11},
        // The pointer at (640, 20): the lens hangs over the top; bar rows 96..140.
        {"lens off the top", {340, -55, 940, 95}, false, work, {340, 85, 940, 141}, 11},
        {"taskbar at the top", {100, 60, 700, 210}, false, {0, 40, 1280, 800}, {100, 200, 700, 256}, 11},
        {"just room below", {100, 20, 700, 714}, false, work, {100, 704, 700, 760}, 11},
        {"room on neither side", {100, 20, 700, 715}, false, work, {100, 0, 700, 56}, 0},
        {"lens off the left edge", {-280, 325, 320, 475}, false, work, {0, 279, 600, 335}, 0},
        {"lens off the right edge", {1000, 325, 1600, 475}, false, work, {680, 279, 1280, 335}, 0},
        {"lens off the top left corner", {-100, -50, 500, 100}, false, work, {0, 90, 600, 146}, 11},
        {"full screen", {0, 0, 1280, 800}, true, work, {0, 0, 1280, 56}, 0},
        {"monitor left of the primary",
         {-1400, 500, -800, 650},
         false,
         {-1280, 0, 0, 1024},
         {-1280, 454, -680, 510},
         0},
        {"full screen on it", {-1280, 0, 0, 1024}, true, {-1280, 0, 0, 984}, {-1280, 0, 0, 56}, 0},
        // At 144 DPI: a 68-row bar in an 84-row window 69 rows above the lens; bar rows 231..298.
        {"144 dpi, room above", {100, 300, 700, 450}, false, work, {100, 231, 700, 315}, 0, 144},
        {"144 dpi, just room above", {100, 69, 700, 219}, false, work, {100, 0, 700, 84}, 0, 144},
        // Lens rows ..195, row 196 free, bar rows 197..264: the window from 197 - 16 = 181.
        {"144 dpi, one row short above", {100, 68, 700, 196}, false, work, {100, 181, 700, 265}, 16, 144},
        {"144 dpi, just room below", {100, 20, 700, 691}, false, work, {100, 676, 700, 760}, 16, 144},
        {"144 dpi, room on neither side", {100, 20, 700, 692}, false, work, {100, 0, 700, 84}, 0, 144},
        {"144 dpi, full screen", {0, 0, 1920, 1200}, true, {0, 0, 1920, 1140}, {0, 0, 1920, 84}, 0, 144},
        // At 192 DPI: a 90-row bar in a 112-row window 92 rows above the lens, two free rows.
        {"192 dpi, room above", {100, 300, 700, 450}, false, work, {100, 208, 700, 320}, 0, 192},
        // Lens rows ..195, rows 196 and 197 free, bar rows 198..287: the window from 198 - 22 = 176.
        {"192 dpi, one row short above", {100, 91, 700, 196}, false, work, {100, 176, 700, 288}, 22, 192},
        {"192 dpi, lens off the right edge", {1000, 325, 1600, 475}, false, work, {680, 233, 1280, 345}, 0, 192},
        {"192 dpi, full screen", {0, 0, 2560, 1600}, true, {0, 0, 2560, 1520}, {0, 0, 2560, 112}, 0, 192},
        // Work areas narrower than the lens: the bar as wide as the work area, from its left edge.
        // A 60-pixel taskbar at the left and a lens as wide as the screen.
        {"lens as wide as the screen, taskbar at the left",
         {0, 300, 1280, 450},
         false,
         {60, 0, 1280, 800},
         {60, 254, 1280, 310},
         0},
        {"full screen, taskbar at the left", {0, 0, 1280, 800}, true, {60, 0, 1280, 800}, {60, 0, 1280, 56}, 0},
        {"192 dpi, full screen, taskbar at the left",
         {0, 0, 2560, 1600},
         true,
         {120, 0, 2560, 1600},
         {120, 0, 2560, 112},
         0,
         192},
        // Full screen over two monitors, the second left of the primary: the bar on the one whose
        // work area is given, the pointer's.
        {"full screen over two, the left one's",
         {-1920, 0, 1920, 1080},
         true,
         {-1920, 0, 0, 1080},
         {-1920, 0, 0, 56},
         0},
        {"full screen over two, the primary's", {-1920, 0, 1920, 1080}, true, {0, 0, 1920, 1040}, {0, 0, 1920, 56}, 0},
        // The same with the second monitor above the primary, its taskbar at its top.
        {"full screen over two, the upper one's",
         {0, -1080, 1920, 1080},
         true,
         {0, -1040, 1920, 0},
         {0, -1040, 1920, -984},
         0},
        // A lens wider than the left monitor's work area (a taskbar at its right edge), past its left.
        {"lens wider than a work area left of the primary",
         {-1400, 400, 0, 550},
         false,
         {-1280, 0, -60, 1024},
         {-1280, 354, -60, 410},
         0},
        // Work areas at negative origins on both axes; the lens hangs off the top left corner.
        {"negative origins, lens off the top left",
         {-2000, -1110, -1400, -960},
         false,
         {-1920, -1080, 0, 0},
         {-1920, -970, -1320, -914},
         11},
        {"negative origins, 144 dpi, lens wider",
         {-1700, -700, -100, -300},
         false,
         {-1600, -1080, -400, 0},
         {-1600, -769, -400, -685},
         0,
         144},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const TouchBarMetrics m = TouchBarMetricsForDpi(r.dpi);
        const TouchBarPlacement p = PlaceTouchBar(r.lens, r.fullScreen, r.workArea, m);
        EXPECT_EQ(p.window.left, r.window.left) << r.name;
        EXPECT_EQ(p.window.top, r.window.top) << r.name;
        EXPECT_EQ(p.window.right, r.window.right) << r.name;
        EXPECT_EQ(p.window.bottom, r.window.bottom) << r.name;
        EXPECT_EQ(p.barTop, r.barTop) << r.name;
        // The bar itself never leaves the work area, and both buttons are on it.
        EXPECT_GE(p.window.left, r.workArea.left) << r.name;
        EXPECT_LE(p.window.right, r.workArea.right) << r.name;
        EXPECT_GE(p.window.Width(), 2 * m.buttonWidth) << r.name;
        EXPECT_GE(p.window.top + p.barTop, r.workArea.top) << r.name;
        EXPECT_LE(p.window.top + p.barTop + m.barHeight, r.workArea.bottom) << r.name;
    }
}

}  // namespace
