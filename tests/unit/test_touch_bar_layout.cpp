// Where the touch bar goes: above the lens when there is room on its monitor, else below it, and
// never off the monitor's work area to the left or the right.
#include <gtest/gtest.h>

#include <iterator>

#include "magnifier/touch_bar.h"

namespace {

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
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const TouchBarPlacement p = PlaceTouchBar(r.lens, r.fullScreen, r.workArea);
        EXPECT_EQ(p.window.left, r.window.left) << r.name;
        EXPECT_EQ(p.window.top, r.window.top) << r.name;
        EXPECT_EQ(p.window.right, r.window.right) << r.name;
        EXPECT_EQ(p.window.bottom, r.window.bottom) << r.name;
        EXPECT_EQ(p.barTop, r.barTop) << r.name;
        // The bar itself never leaves the work area.
        EXPECT_GE(p.window.top + p.barTop, r.workArea.top) << r.name;
        EXPECT_LE(p.window.top + p.barTop + 45, r.workArea.bottom) << r.name;
    }
}

}  // namespace
