// The program on a screen of another scaling: Wine gives every monitor the system DPI of the
// prefix, which the test environment sets to 96, 144 or 192 and names in OPTIVANE_TEST_DPI (none
// named: 96). The touch bar takes that DPI's sizes, its buttons answer over their whole scaled
// extent, and the lens's picture stays pixel-exact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "lens_picture.h"
#include "platform/gdi_handles.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773;
// Where the user's pointer rests, left of and below the screen's centre: the 600 x 150 lens around it
// has its top left corner at (230, 355).
constexpr POINT kPointer{530, 430};
constexpr int kLensLeft = 230, kLensTop = 355;
const wchar_t kBarClass[] = L"TheTouchHelper-Class";

int CaseDpi() {
    char text[16] = {};
    const DWORD n = GetEnvironmentVariableA("OPTIVANE_TEST_DPI", text, sizeof(text));
    return n > 0 && n < sizeof(text) ? atoi(text) : 96;
}

// 96 DPI pixels at another DPI, rounded to the nearest.
int AtDpi(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

// On the screen the bar is drawn at 191/255 over black (Wine without a compositing manager; the
// test keeps a black window under it for Windows): the button teal 0x028080 shows with a green of
// about 95, the dark 0x024242 of the middle with about 49.
bool ShowsButton(COLORREF c) { return ((c >> 8) & 0xFF) >= 80 && ((c >> 8) & 0xFF) <= 110 && (c >> 16) < 8; }
bool ShowsBackground(COLORREF c) { return ((c >> 8) & 0xFF) >= 40 && ((c >> 8) & 0xFF) <= 60 && (c >> 16) < 8; }

class DisplayScaling : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"scaling");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(kPointer.x, kPointer.y);
    }
    void TearDown() override {
        m_app.Exit();
        RemoveTree(m_folder);
    }

    // Waits until the lens is where it belongs and its picture matches; the last mismatch if never.
    std::string WaitPicture(POINT pointer, float zoom) {
        const ExpectedLens want = Expected(pointer, zoom, false);
        std::string mismatch = "lens not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_app.Lens()) || !SameRect(WindowRect(m_app.Lens()), want.lens)) return false;
                mismatch = LensPictureMismatch(m_app.Lens(), want);
                return mismatch.empty();
            },
            10s, 50ms);
        return mismatch;
    }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
};

TEST_F(DisplayScaling, TheTouchBarTakesTheScaledSizesAndItsButtonsZoom) {
    const int dpi = CaseDpi();
    {
        WindowDc screen(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), dpi) << "the prefix's DPI";
    }
    const int h = AtDpi(45, dpi), b = AtDpi(85, dpi), above = AtDpi(46, dpi), windowHeight = AtDpi(56, dpi);

    // Black behind the bar, the pattern from the lens's top down.
    HWND black = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | SS_BLACKRECT, 0, 0, 1280, 800, nullptr,
                                 nullptr, nullptr, nullptr);
    ShowWindow(black, SW_SHOWNOACTIVATE);
    PatternWindow pattern(RECT{200, kLensTop, 1080, kLensTop + 275});
    // The still picture of mode 0 is taken at the show: the black and the pattern must be on the
    // screen by then, which on a loaded machine takes a while.
    ASSERT_TRUE(WaitFor(
        [] {
            return ScreenPixel(640, 400) == PatternColor(640, 400) && ScreenPixel(231, 360) == PatternColor(231, 360) &&
                   ScreenPixel(640, 200) == 0;
        },
        10s));
    ASSERT_TRUE(m_app.Start(m_ini, L"-bg"));
    PostCommand(m_app.Main(), kShowHide);
    EXPECT_EQ(WaitPicture(kPointer, 2.0f), "") << "at " << dpi << " DPI";

    // The lens at (230, 355) to (830, 505), the bar's window `above` rows over its top.
    HWND bar = FindWindowOf(kBarClass, m_app.Id());
    ASSERT_NE(bar, nullptr);
    const RECT want{kLensLeft, kLensTop - above, kLensLeft + 600, kLensTop - above + windowHeight};
    RECT at{};
    EXPECT_TRUE(WaitFor(
        [&] {
            at = WindowRect(bar);
            return IsVisible(bar) && EqualRect(&at, &want);
        },
        5s))
        << "bar at " << at.left << "," << at.top << "," << at.right << "," << at.bottom;

    // On a row above the signs: b button pixels at each end, the middle between them.
    const int top = want.top;
    const int row = top + h / 8;
    std::vector<COLORREF> line;
    const bool drawn = WaitFor(
        [&] {
            line = ScreenRect(RECT{kLensLeft, row, kLensLeft + 600, row + 1});
            return ShowsButton(line[0]) && ShowsButton(line[599]);
        },
        5s);
    ASSERT_TRUE(drawn) << std::hex << line[0];
    int left = 0, right = 0;
    while (left < 600 && ShowsButton(line[left])) ++left;
    while (right < 600 && ShowsButton(line[599 - right])) ++right;
    EXPECT_EQ(left, b) << "the minus button's width";
    EXPECT_EQ(right, b) << "the plus button's width";
    EXPECT_TRUE(ShowsBackground(line[b])) << std::hex << line[b];
    EXPECT_TRUE(ShowsBackground(line[599 - b])) << std::hex << line[599 - b];
    // Down the left column: h rows of button from the window's top, then the free rows (black).
    const std::vector<COLORREF> column = ScreenRect(RECT{kLensLeft + 1, top, kLensLeft + 2, top + above});
    int rows = 0;
    while (rows < above && ShowsButton(column[rows])) ++rows;
    EXPECT_EQ(rows, h) << "the bar's height";

    // Presses near the inner bottom corners of the buttons: outside them at 96 DPI sizes, unless the
    // DPI is 96. The lens holds still while the pointer is on the bar.
    Click(kLensLeft + 600 - b + 3, top + h - 3);
    EXPECT_EQ(WaitPicture(kPointer, 3.0f), "") << "after \"+\" at " << dpi << " DPI";
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"3.000000");
    Click(kLensLeft + b - 3, top + h - 3);
    EXPECT_EQ(WaitPicture(kPointer, 2.0f), "") << "after \"-\" at " << dpi << " DPI";
    DestroyWindow(black);
}

}  // namespace
