// The lens's refreshes release every GDI object they make (and the pointer's copies of the cursor):
// counted as the room left in the process's GDI handle table (GetGuiResources answers 0 under
// Wine), before and after.
#include <gtest/gtest.h>

#include <iterator>

#include "free_gdi_slots.h"
#include "magnifier/lens.h"
#include "one_lens.h"

namespace {

TEST(ScreenLensGdi, TwoThousandRefreshesLeakNoObject) {
    ASSERT_NE(EnsureLens(), nullptr);
    ASSERT_EQ(g_lens.Show(), 1);
    for (int i = 0; i < 20; ++i) g_lens.Tick(1);  // first-use allocations settle

    // 2000 refreshes over the paths of the picture: the still picture, the live copy, full screen;
    // then the colour filter's buffer, smoothed and not, at two lens sizes.
    const struct {
        int mode;
        int fullScreen;
        int refreshes;
        int colorFilter;
        int smoothing;
    } rows[] = {{0, 0, 800, 0, 0}, {1, 0, 800, 0, 0}, {1, 1, 400, 0, 0}, {1, 0, 400, 3, 1}, {1, 1, 200, 1, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) { s.fullScreen = rows[i].fullScreen; });
        g_lens.SetColorFilter(rows[i].colorFilter);
        g_lens.SetSmoothing(rows[i].smoothing);
        g_lens.SetMode(rows[i].mode);
        g_lens.Show();
        g_lens.Tick(1);
        const int before = FreeGdiSlots();
        ASSERT_GT(before, 100) << "row " << i;
        for (int n = 0; n < rows[i].refreshes; ++n) {
            if (n % 100 == 0) SetCursorPos(300 + n % 700, 300 + n % 300);
            g_lens.Tick(1);  // a full refresh, also where the pointer has not moved
        }
        for (int n = 0; n < 2; ++n) {
            g_lens.Hide();
            g_lens.Show();
        }
        EXPECT_EQ(FreeGdiSlots(), before) << "row " << i;
    }
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetColorFilter(0);
    g_lens.SetSmoothing(0);
}

// The pointer drawn in the picture works from a copy of the current cursor: one copy for each new
// shape, which goes with the next shape, and none kept once the lens hides.
TEST(ScreenLensGdi, ThePointersCopyGoesWithEachNewShapeAndWhenTheLensHides) {
    ASSERT_NE(EnsureLens(), nullptr);
    g_lens.Hide();
    g_lens.SetMode(1);
    g_lens.SetPointer(0);
    g_lens.Show();
    for (int i = 0; i < 20; ++i) g_lens.Tick(1);  // first-use allocations settle
    g_lens.Hide();
    g_lens.SetPointer(1);
    SetCursorPos(640, 400);
    // The system's cursors are made at their first load, and kept.
    HCURSOR shapes[6] = {};
    const LPCWSTR names[] = {IDC_ARROW, IDC_IBEAM, IDC_HAND, IDC_WAIT, IDC_CROSS, IDC_SIZEALL};
    for (size_t i = 0; i < std::size(names); ++i) shapes[i] = LoadCursorW(nullptr, names[i]);
    auto showEachShape = [&](int refreshes) {
        for (int n = 0; n < refreshes; ++n) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            SetCursor(shapes[n % std::size(shapes)]);
            g_lens.Tick(1);
        }
    };
    const int before = FreeGdiSlots();
    ASSERT_GT(before, 100);
    for (int round = 0; round < 3; ++round) {
        g_lens.Show();
        showEachShape(120);
        g_lens.Hide();
        EXPECT_EQ(FreeGdiSlots(), before) << "round " << round;
    }
    g_lens.SetPointer(0);
    g_lens.SetMode(0);
}

}  // namespace
