// The lens's refresh in this process: held Ctrl freezes the lens where it is.
#include <gtest/gtest.h>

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

}  // namespace
