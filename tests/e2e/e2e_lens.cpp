// The lens of the real program: where it goes, what it shows, its modes and its commands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver.h"
#include "lens_picture.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kFullScreen = 32791, kZoomIn = 33102, kZoomOut = 33103;
constexpr unsigned kMode1 = 32779, kMode2 = 32780, kMode3 = 32781, kExit = 105;
const wchar_t kLensClass[] = L"RealTimeMagnifier1";

class Lens : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"lens");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(640, 400);
    }
    void TearDown() override {
        m_app.Exit();
        RemoveTree(m_folder);
    }

    void StartProgram(bool background) {
        ASSERT_TRUE(m_app.Start(m_ini, background ? L"-BG" : L""));
        m_main = m_app.Main();
        m_lens = m_app.Lens();
    }

    void Command(unsigned id) { m_app.Command(id); }

    bool WaitPlaced(POINT pointer, float zoom, bool fullScreen, Millis deadline = 5s) {
        ExpectedLens want = Expected(pointer, zoom, fullScreen);
        return WaitFor([&] { return IsVisible(m_lens) && SameRect(WindowRect(m_lens), want.lens); }, deadline);
    }

    // Waits until the picture matches; the last mismatch when it never did.
    std::string WaitPicture(POINT pointer, float zoom, bool fullScreen, bool inverted = false) {
        ExpectedLens want = Expected(pointer, zoom, fullScreen);
        std::string mismatch = "lens not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_lens) || !SameRect(WindowRect(m_lens), want.lens)) return false;
                mismatch = LensPictureMismatch(m_lens, want, 0.0f, inverted);
                return mismatch.empty();
            },
            5s, 50ms);
        return mismatch;
    }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
};

TEST_F(Lens, FirstStartShowsTheLensCentredOnThePointerAndItFollows) {
    StartProgram(false);
    ASSERT_TRUE(WaitPlaced({640, 400}, 2.0f, false))
        << "lens at " << WindowRect(m_lens).left << "," << WindowRect(m_lens).top;
    RECT r = WindowRect(m_lens);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 150);
    EXPECT_EQ(GetWindowLongW(m_lens, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);

    // The first step leaves the lens's touch bar alone (46 pixels above and below the lens while a
    // caption shows): over the bar the lens holds still, so that the bar can be used.
    const POINT path[] = {{300, 650}, {20, 20}, {1270, 790}, {700, 420}};
    for (size_t i = 0; i < std::size(path); ++i) {
        MovePointer(path[i].x, path[i].y);
        EXPECT_TRUE(WaitPlaced(path[i], 2.0f, false, 2s)) << "step " << i;
    }
}

struct PictureCase {
    unsigned modeCommand;
    int zoomIns;  // command 33102 from the start zoom 2; the first one shows the lens
    float zoom;
};

TEST_F(Lens, ShowsTheScreenUnderThePointerEnlarged) {
    const PictureCase cases[] = {
        {kMode1, 0, 2.0f},
        {kMode1, 2, 4.0f},
        {kMode2, 0, 2.0f},
        {kMode2, 2, 4.0f},
    };
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    const POINT pointer{640, 400};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PictureCase& c = cases[i];
        MovePointer(pointer.x, pointer.y);
        // Each row is a first start: the zoom and mode of the row before stay in the settings file.
        DeleteFileW(m_ini.c_str());
        StartProgram(true);
        Command(c.modeCommand);
        if (c.zoomIns == 0) PostCommand(m_main, kShowHide);
        for (int n = 0; n < c.zoomIns; ++n) PostCommand(m_main, kZoomIn);
        EXPECT_EQ(WaitPicture(pointer, c.zoom, false), "") << "row " << i;
        // Still right after the lens has followed a move: a live picture never shows the lens itself.
        const POINT moved{pointer.x + 37, pointer.y - 23};
        MovePointer(moved.x, moved.y);
        EXPECT_EQ(WaitPicture(moved, c.zoom, false), "") << "row " << i << " after a move";
        EXPECT_EQ(m_app.Exit(), 0) << "row " << i;
    }
}

// The live modes over a screen that changes under the resting lens. On Windows a screen copy leaves
// the lens out, so the next refresh shows the change. Wine's copies show the lens itself; there
// the program keeps the picture taken while the lens was hidden and renews only the part of the
// source outside the lens, which in a window is none: the picture stays as it was.
TEST_F(Lens, LiveModesAtRestOverAChangedScreen) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    const POINT pointer{640, 400};
    const bool wine = RunsUnderWine();
    const unsigned modes[] = {kMode2, kMode3};
    for (size_t i = 0; i < std::size(modes); ++i) {
        MovePointer(pointer.x, pointer.y);
        DeleteFileW(m_ini.c_str());
        StartProgram(true);
        Command(modes[i]);
        Command(kShowHide);
        ASSERT_EQ(WaitPicture(pointer, 2.0f, false), "") << "row " << i;

        pattern.SetInverted(true);
        // The change is on the screen beside the lens; then two refreshes of the lens itself.
        ASSERT_TRUE(WaitFor([] { return ScreenPixel(120, 120) == InvertedPatternColor(120, 120); }, 5s)) << "row " << i;
        DWORD_PTR ignored = 0;
        for (int n = 0; n < 2; ++n)
            SendMessageTimeoutW(m_lens, WM_MOUSEMOVE, 0, MAKELPARAM(300, 75), SMTO_BLOCK, 5000, &ignored);
        EXPECT_EQ(WaitPicture(pointer, 2.0f, false, !wine), "") << "row " << i << (wine ? " (Wine)" : "");
        pattern.SetInverted(false);
        EXPECT_EQ(m_app.Exit(), 0) << "row " << i;
    }
}

TEST_F(Lens, FullScreenCoversTheScreenAndTheSourceSlides) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    StartProgram(true);
    Command(kFullScreen);  // shows the lens, after a short delay in mode 0
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 5s));
    // Wine confines the pointer to a window that covers the whole screen while that window has the
    // foreground, and then refuses to move the pointer for another program. The lens follows the
    // pointer all the same without the foreground: it goes to a small window off the screen.
    HWND away = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"away", WS_POPUP, -200, -200, 20, 20, nullptr, nullptr,
                                nullptr, nullptr);
    ShowWindow(away, SW_SHOW);
    SetForegroundWindow(away);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == away; }, 5s));
    const POINT points[] = {{640, 400}, {0, 0}, {1279, 799}, {200, 700}};
    for (size_t i = 0; i < std::size(points); ++i) {
        MovePointer(points[i].x, points[i].y);
        ASSERT_TRUE(WaitPlaced(points[i], 2.0f, true)) << "row " << i;
        EXPECT_EQ(WaitPicture(points[i], 2.0f, true), "") << "row " << i;
    }
    DestroyWindow(away);
    RECT r = WindowRect(m_lens);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1280);
    EXPECT_EQ(r.bottom, 800);
}

// Full screen switched on while the pointer rests away from the centre: the lens covers the screen
// exactly at once, with or without the window frame it had before, and stays so without a move.
TEST_F(Lens, FullScreenFromARestingPointerCoversTheScreenAtOnce) {
    const struct {
        int border;
        POINT pointer;
    } rows[] = {{1, {100, 100}}, {1, {1180, 700}}, {0, {100, 100}}, {0, {1180, 700}}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        MovePointer(rows[i].pointer.x, rows[i].pointer.y);
        ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nwindow_border=" + std::to_string(rows[i].border) + "\r\n"));
        StartProgram(false);
        // The full-screen lens of the row before held the pointer while it had the foreground, and
        // under Wine a move made just after its end may be undone: the pointer is moved again until
        // it rests there, and the lens is placed around it.
        const POINT p = rows[i].pointer;
        const ExpectedLens placed = Expected(p, 2.0f, false);
        ASSERT_TRUE(WaitFor(
            [&] {
                POINT now{};
                const bool there = GetCursorPos(&now) && now.x == p.x && now.y == p.y;
                if (!there) MovePointer(p.x, p.y);
                return there && IsVisible(m_lens) && SameRect(WindowRect(m_lens), placed.lens);
            },
            10s))
            << "row " << i;
        Command(kFullScreen);
        EXPECT_TRUE(WaitPlaced(rows[i].pointer, 2.0f, true))
            << "row " << i << ": lens at " << WindowRect(m_lens).left << "," << WindowRect(m_lens).top << "-"
            << WindowRect(m_lens).right << "," << WindowRect(m_lens).bottom;
        EXPECT_EQ(m_app.Exit(), 0) << "row " << i;
    }
}

// With keep_on_screen the lens stays inside the screen at each of its four edges, while its
// picture stays the one around the pointer: 600 x 150 at zoom 2 shows 300 x 74 around it. The
// points are near enough to the edges for the lens to move, and far enough for the source to stay
// on the screen (what lies off it would show black). Without the setting the lens is centred there.
TEST_F(Lens, KeptOnTheScreenAtItsFourEdgesItShowsWhatIsAroundThePointer) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    PatternWindow pattern(RECT{0, 0, w, h});
    const struct {
        const char* edge;
        POINT pointer;
        RECT lens;
    } rows[] = {
        {"left", {200, h / 2}, {0, h / 2 - 75, 600, h / 2 + 75}},
        {"right", {w - 200, h / 2}, {w - 600, h / 2 - 75, w, h / 2 + 75}},
        {"top", {w / 2, 50}, {w / 2 - 300, 0, w / 2 + 300, 150}},
        {"bottom", {w / 2, h - 50}, {w / 2 - 300, h - 150, w / 2 + 300, h}},
    };
    ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nwindow_border=0\r\nkeep_on_screen=1\r\n"));
    MovePointer(w / 2, h / 2);
    StartProgram(false);
    ASSERT_TRUE(WaitPlaced({w / 2, h / 2}, 2.0f, false));
    for (const auto& row : rows) {
        const POINT p = row.pointer;
        MovePointer(p.x, p.y);
        ExpectedLens want;
        want.lens = {row.lens.left, row.lens.top, row.lens.right, row.lens.bottom};
        want.source = {p.x - 150, p.y - 37, p.x + 150, p.y + 37};
        want.width = 600;
        want.height = 150;
        std::string mismatch = "lens not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_lens) || !SameRect(WindowRect(m_lens), want.lens)) {
                    const RECT r = WindowRect(m_lens);
                    mismatch = "lens at " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
                               std::to_string(r.right) + "," + std::to_string(r.bottom);
                    return false;
                }
                mismatch = LensPictureMismatch(m_lens, want);
                return mismatch.empty();
            },
            5s, 50ms);
        EXPECT_EQ(mismatch, "") << row.edge << " edge";
    }
    EXPECT_EQ(m_app.Exit(), 0);
    // The same place without the setting: the lens hangs over the edge, centred on the pointer.
    ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nwindow_border=0\r\n"));
    MovePointer(rows[0].pointer.x, rows[0].pointer.y);
    StartProgram(false);
    EXPECT_TRUE(WaitPlaced(rows[0].pointer, 2.0f, false));
}

TEST_F(Lens, ClickHidesInModesZeroAndOneAndFallsThroughInModeTwo) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    StartProgram(true);
    const struct {
        unsigned mode;
        bool hides;
    } rows[] = {{kMode1, true}, {kMode2, true}, {kMode3, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (IsVisible(m_lens)) Command(kShowHide);
        Command(rows[i].mode);
        Command(kShowHide);
        ASSERT_TRUE(WaitPlaced({640, 400}, 2.0f, false)) << "row " << i;
        const int before = pattern.Presses();
        Click(640, 400);
        if (rows[i].hides) {
            EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 5s)) << "row " << i;
            EXPECT_EQ(pattern.Presses(), before) << "row " << i;
        } else {
            EXPECT_TRUE(WaitFor([&] { return pattern.Presses() > before; }, 5s)) << "row " << i;
            EXPECT_TRUE(IsVisible(m_lens)) << "row " << i;
        }
        MovePointer(640, 400);
    }
}

TEST_F(Lens, BorderAndFullScreenCommandsChangeTheFrame) {
    StartProgram(false);
    ASSERT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    auto thickFrame = [&] { return (GetWindowLongW(m_lens, GWL_STYLE) & WS_THICKFRAME) != 0; };
    EXPECT_TRUE(thickFrame());  // a fresh start has the frame
    Command(32792);
    EXPECT_FALSE(thickFrame());
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    Command(32792);
    EXPECT_TRUE(thickFrame());
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    // Full screen has no frame, and the border command leaves it alone there.
    Command(kFullScreen);
    EXPECT_FALSE(thickFrame());
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, true));
    // In full screen the command only turns the setting off: the window comes back without frame.
    Command(32792);
    EXPECT_FALSE(thickFrame());
    Command(kFullScreen);
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    EXPECT_FALSE(thickFrame());
    Command(32792);
    EXPECT_TRUE(thickFrame());
}

TEST_F(Lens, CloseOnlyHidesAndExitEndsWithZero) {
    StartProgram(false);
    ASSERT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(m_lens, WM_CLOSE, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 5s));
    EXPECT_TRUE(IsWindow(m_lens));
    EXPECT_TRUE(m_app.Running());
    Command(kShowHide);
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    EXPECT_EQ(m_app.Exit(), 0);
}

TEST_F(Lens, BackgroundStartWaitsForTheShowCommand) {
    StartProgram(true);
    // Let the program settle: a lens that were to appear by itself would be shown by now.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_FALSE(WaitFor([&] { return IsVisible(m_lens); }, 500ms));
    PostCommand(m_main, kShowHide);
    EXPECT_TRUE(WaitPlaced({640, 400}, 2.0f, false));
    PostCommand(m_main, kShowHide);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 5s));
}

TEST_F(Lens, ZoomCommandsAndTheWheelChangeThePicture) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    StartProgram(true);
    // 33102 with the lens hidden shows it and zooms in.
    PostCommand(m_main, kZoomIn);
    EXPECT_EQ(WaitPicture({640, 400}, 3.0f, false), "");
    PostMessageW(m_lens, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(640, 400));
    EXPECT_EQ(WaitPicture({640, 400}, 4.0f, false), "");
    PostMessageW(m_lens, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(WaitPicture({640, 400}, 3.0f, false), "");
    for (int i = 0; i < 5; ++i) Command(kZoomOut);
    EXPECT_EQ(WaitPicture({640, 400}, 1.0f, false), "");
}

}  // namespace
namespace {

// A zoom that is no whole number, stored or set by Q: the wheel and the keypad step it by whole
// numbers, but the last step ends at 1 or 16, in the picture and in the file.
TEST_F(Lens, ZoomStepsFromFractionsEndAtOneAndSixteen) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    auto startWith = [&](const char* zoom) {
        {
            std::ofstream out(m_ini.c_str());
            out << "[Program]\r\nzoom=" << zoom << "\r\n";
        }
        StartProgram(true);
        Command(kShowHide);
    };
    auto zoomInFile = [&] { return ReadIni(m_ini, L"Program", L"zoom"); };
    // Sent, so that each has been handled on return; the answer of a key says whether it counted.
    auto wheel = [&](int delta) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_lens, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(640, 400), SMTO_BLOCK, 5000,
                            &ignored);
    };
    auto key = [&](WPARAM code) {
        DWORD_PTR handled = 99;
        SendMessageTimeoutW(m_lens, WM_KEYDOWN, code, 0, SMTO_BLOCK, 5000, &handled);
        return handled;
    };

    startWith("1.33");
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens) && zoomInFile() == L"1.330000"; }, 10s)) << zoomInFile();
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(WaitPicture({640, 400}, 1.0f, false), "");
    EXPECT_EQ(zoomInFile(), L"1.000000");
    wheel(-WHEEL_DELTA);  // at 1 the wheel does nothing more
    EXPECT_EQ(zoomInFile(), L"1.000000");

    // Q, then keypad plus until the lens refuses it: 2.33, 3.33 ... 15.33, then 16.
    EXPECT_EQ(key('Q'), 1u);
    EXPECT_EQ(zoomInFile(), L"1.330000");
    int presses = 0;
    while (presses < 40 && key(VK_ADD) == 1) ++presses;
    EXPECT_EQ(presses, 15);
    EXPECT_EQ(zoomInFile(), L"16.000000");
    EXPECT_EQ(WaitPicture({640, 400}, 16.0f, false), "");
    EXPECT_EQ(m_app.Exit(), 0);

    startWith("15.5");
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens) && zoomInFile() == L"15.500000"; }, 10s)) << zoomInFile();
    wheel(WHEEL_DELTA);
    EXPECT_EQ(WaitPicture({640, 400}, 16.0f, false), "");
    EXPECT_EQ(zoomInFile(), L"16.000000");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(m_lens, WM_VSCROLL, SB_LINEDOWN, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_EQ(zoomInFile(), L"16.000000");
}

TEST_F(Lens, ShownAgainItTakesANewPictureAndStillZoomsAndFollows) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    StartProgram(true);
    Command(kShowHide);
    EXPECT_EQ(WaitPicture({640, 400}, 2.0f, false), "") << "a";
    Command(kShowHide);
    // Windows below repaint the place the lens has left before it takes its next still picture.
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel(400, 400) == PatternColor(400, 400); }, 5s));
    Command(kShowHide);
    EXPECT_EQ(WaitPicture({640, 400}, 2.0f, false), "") << "b";
    PostMessageW(m_lens, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(640, 400));
    EXPECT_EQ(WaitPicture({640, 400}, 3.0f, false), "") << "c";
    // Below the lens: on the touch bar above it the lens would stay where it is.
    MovePointer(500, 520);
    EXPECT_EQ(WaitPicture({500, 520}, 3.0f, false), "") << "d";
}

// Near an edge of the screen the touch bar stays on it: below the lens at the top, inside it at the
// left and the right, as soon as a zoom key has shown it.
TEST_F(Lens, TheTouchBarStaysOnTheScreenNearItsEdges) {
    MovePointer(640, 20);
    StartProgram(false);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 10s));
    HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
    ASSERT_NE(bar, nullptr);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const struct {
        POINT pointer;
        WORD zoomKey;
    } rows[] = {{{640, 20}, '3'}, {{20, 400}, '4'}, {{screen.right - 20, 400}, '5'}, {{640, screen.bottom - 20}, '6'}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        MovePointer(rows[i].pointer.x, rows[i].pointer.y);
        const int width = Expected(rows[i].pointer, 2.0f, false).lens.Width();
        PressKeys({rows[i].zoomKey});
        RECT at{};
        EXPECT_TRUE(WaitFor(
            [&] {
                at = WindowRect(bar);
                return IsVisible(bar) && at.right - at.left == width && at.left >= screen.left &&
                       at.top >= screen.top && at.right <= screen.right && at.bottom <= screen.bottom;
            },
            5s))
            << "row " << i << ": bar at " << at.left << "," << at.top << "," << at.right << "," << at.bottom;
    }
}

}  // namespace
