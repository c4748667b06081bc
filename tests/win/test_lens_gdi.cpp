// The lens's refreshes release every GDI object they make: counted as the room left in the
// process's GDI handle table (GetGuiResources answers 0 under Wine), before and after.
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

}  // namespace
