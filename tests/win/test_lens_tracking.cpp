// The lens's refresh in this process: held Ctrl freezes the lens where it is; a window that comes
// above the lens goes back under it at the next refresh.
#include <gtest/gtest.h>

#include <iterator>

#include "magnifier/lens.h"

namespace {

HWND EnsureLens() {
    if (!g_lens.m_hwnd) {
        HWND owner =
            CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_lens.Create(700, 300, 2.0f, owner);
    }
    return g_lens.m_hwnd;
}

// The key state of this thread, which GetKeyState reads, with Ctrl down or up.
void SetCtrl(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

RECT LensRect() {
    RECT r{};
    GetWindowRect(g_lens.m_hwnd, &r);
    return r;
}

TEST(ScreenLensTracking, CtrlHeldFreezesTheLensAndReleaseFollowsAgain) {
    ASSERT_NE(EnsureLens(), nullptr);
    g_lens.Hide();
    g_lens.m_fullScreen = 0;
    g_lens.SetMode(0);
    SetCursorPos(640, 400);
    ASSERT_EQ(g_lens.Show(), 1);
    RECT r = LensRect();
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 325);

    SetCtrl(true);
    SetCursorPos(300, 200);
    for (int i = 0; i < 5; ++i) g_lens.Tick(0);
    r = LensRect();
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 325);
    EXPECT_NE(g_lensCaption[0], 0);  // the zoom caption shows while Ctrl is held

    SetCtrl(false);
    g_lens.Tick(0);
    r = LensRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 125);
    EXPECT_EQ(g_lensCaption[0], 0);  // cleared at the first refresh after the release
    g_lens.Hide();
}

// A top-most popup put at the top of the z-order, shown or hidden.
HWND TopMostPopup(const RECT& area, bool shown) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"cover", WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : 0));
    return window;
}

// Whether `window` lies above the lens in the z-order.
bool AboveLens(HWND window) {
    for (HWND above = GetWindow(g_lens.m_hwnd, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        if (above == window) return true;
    }
    return false;
}

TEST(ScreenLensTracking, AWindowAboveTheLensGoesBackUnderItAtTheNextRefresh) {
    ASSERT_NE(EnsureLens(), nullptr);
    struct Case {
        int mode;
        bool moved;  // the pointer moves before the refresh; else the lens is at rest
    };
    const Case cases[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        g_lens.Hide();
        g_lens.m_fullScreen = 0;
        g_lens.SetMode(c.mode);
        SetCursorPos(640, 400);
        ASSERT_EQ(g_lens.Show(), 1) << "case " << i;
        for (int k = 0; k < 3; ++k) g_lens.Tick(0);
        // A hidden window between the lens and the cover: the refresh must look past it.
        HWND hidden = TopMostPopup(LensRect(), false);
        HWND cover = TopMostPopup(LensRect(), true);
        ASSERT_TRUE(AboveLens(cover)) << "case " << i;
        if (c.moved) SetCursorPos(600, 380);
        g_lens.Tick(0);
        EXPECT_FALSE(AboveLens(cover)) << "case " << i;
        DestroyWindow(cover);
        DestroyWindow(hidden);
    }
    g_lens.Hide();
    g_lens.SetMode(0);
}

}  // namespace
