// The lens's Windows path in this process under Wine: the picture is copied from a screen source
// that leaves the lens out, as a Windows screen copy does (Wine's own copies show the lens, so the
// program keeps another path there). Also the frame of each stored border value and the bounds a
// profile's zoom meets.
#include <gtest/gtest.h>

#include <iterator>

#include "magnifier/lens.h"
#include "magnifier/screen_source.h"
#include "one_lens.h"
#include "settings/lens_settings.h"

namespace {

// A picture of the whole virtual screen in one colour, which the test changes at will.
class PaintedSource final : public ScreenSource {
public:
    PaintedSource() {
        m_left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        m_top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        m_width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        m_height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
        ReleaseDC(nullptr, screen);
        m_previous = SelectObject(m_dc, m_bitmap);
        // Virtual-screen coordinates: the bitmap's (0, 0) is the virtual screen's corner.
        SetWindowOrgEx(m_dc, m_left, m_top, nullptr);
    }
    ~PaintedSource() override {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{m_left, m_top, m_left + m_width, m_top + m_height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    HDC Open() override {
        ++m_opens;
        return m_dc;
    }
    void Close(HDC) override {}
    bool ShowsLayeredWindows() const override { return false; }
    int Opens() const { return m_opens; }

private:
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    int m_opens = 0;
};

// The colour the lens paints at the middle of its picture, drawn as WM_PAINT draws it.
COLORREF PictureMiddle() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, g_lens.CurrentSize().cx, g_lens.CurrentSize().cy);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    g_lens.Draw(dc);
    const COLORREF colour = GetPixel(dc, g_lens.CurrentSize().cx / 2, g_lens.CurrentSize().cy / 2);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}

constexpr COLORREF kBefore = RGB(200, 30, 40);
constexpr COLORREF kAfter = RGB(20, 160, 220);

TEST(ScreenLensLive, AChangeUnderTheRestingLensShowsAtTheNextRefreshInTheLiveModes) {
    ASSERT_NE(EnsureLens(), nullptr);
    PaintedSource source;
    const struct {
        int mode;
        bool live;
    } rows[] = {{0, false}, {1, true}, {2, true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
        g_lens.SetScreenSource(&source);
        source.Fill(kBefore);
        g_lens.SetMode(rows[i].mode);
        ASSERT_EQ(g_lens.Mode(), rows[i].mode) << "row " << i;
        SetCursorPos(640, 400);
        ASSERT_EQ(g_lens.Show(), 1) << "row " << i;
        for (int n = 0; n < 3; ++n) g_lens.Tick(0);
        ASSERT_EQ(PictureMiddle(), kBefore) << "row " << i;

        // The pointer rests; only the screen under the lens changes.
        source.Fill(kAfter);
        const int opens = source.Opens();
        g_lens.Tick(0);
        EXPECT_EQ(PictureMiddle(), rows[i].live ? kAfter : kBefore) << "row " << i << " mode " << rows[i].mode;
        EXPECT_EQ(source.Opens() > opens, rows[i].live) << "row " << i << ": copied from the source at the refresh";
    }
    g_lens.Hide();
    g_lens.SetScreenSource(nullptr);
    g_lens.SetMode(0);
}

bool HasThickFrame() { return (GetWindowLongW(g_lens.Window(), GWL_STYLE) & WS_THICKFRAME) != 0; }

TEST(ScreenLensLive, OnlyABorderSettingOfOneGivesTheLensAFrame) {
    ASSERT_NE(EnsureLens(), nullptr);
    g_lens.Hide();
    g_lens.SetMode(1);  // full-screen changes show the lens again at once
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    const struct {
        int border;
        bool frame;
    } rows[] = {{0, false}, {1, true}, {2, false}, {1, true}, {-1, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        ChangeLensSettings([&](LensSettings& s) { s.border = rows[i].border; });
        g_lens.ApplyBorder();
        EXPECT_EQ(HasThickFrame(), rows[i].frame) << "row " << i << " border " << rows[i].border;
    }
    // Full screen never has a frame; back in a window the setting of 1 brings it back.
    ChangeLensSettings([&](LensSettings& s) { s.border = 1; });
    g_lens.ToggleFullScreen();
    EXPECT_FALSE(HasThickFrame()) << "full screen";
    g_lens.ToggleFullScreen();
    EXPECT_TRUE(HasThickFrame()) << "back in a window";
    g_lens.Hide();
    g_lens.SetMode(0);
}

// A profile's stored size goes through the size limits as it is loaded, so that a refresh of the
// lens on the screen before its next Show works from a size in the limits too.
TEST(ScreenLensLive, AProfilesSizeMeetsTheLimitsBeforeTheNextRefresh) {
    ASSERT_NE(EnsureLens(), nullptr);
    const LensSettings saved = g_lens.Settings();
    g_lens.SetMode(1);
    ASSERT_EQ(g_lens.Show(), 1);
    const int screenH = g_lens.ScreenSize().cy;
    const struct {
        int cx, cy;
        int width, height;
    } rows[] = {{-1090519040, 150, 250, 150}, {601, 1 << 30, 600, screenH}, {-7, -3, 250, 150}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LensSettings settings = saved;
        settings.cx = rows[i].cx;
        settings.cy = rows[i].cy;
        settings.zoom = 0.25f;
        g_lens.SetSettings(settings);
        EXPECT_EQ(g_lens.Settings().cx, rows[i].width) << "row " << i;
        EXPECT_EQ(g_lens.Settings().cy, rows[i].height) << "row " << i;
        g_lens.Tick(1);
        EXPECT_EQ(g_lens.WindowRect().right - g_lens.WindowRect().left, rows[i].width) << "row " << i;
        EXPECT_EQ(g_lens.WindowRect().bottom - g_lens.WindowRect().top, rows[i].height) << "row " << i;
    }
    g_lens.Hide();
    g_lens.SetSettings(saved);
    g_lens.SetMode(0);
}

TEST(ScreenLensLive, AProfilesZoomMeetsTheBoundsOfCreation) {
    ASSERT_NE(EnsureLens(), nullptr);
    const LensSettings saved = g_lens.Settings();
    const struct {
        float stored;
        float zoom;
    } rows[] = {{0.0000001f, 0.0000001f}, {0.5f, 0.5f}, {3.0f, 3.0f}, {16.0f, 16.0f},
                {250.0f, 16.0f},          {0.0f, 2.0f}, {-4.0f, 2.0f}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LensSettings settings = saved;
        settings.zoom = rows[i].stored;
        g_lens.SetSettings(settings);
        EXPECT_EQ(g_lens.Settings().zoom, rows[i].zoom) << "row " << i;
        EXPECT_EQ(g_lens.Settings().zoom, rows[i].zoom) << "row " << i;
    }
    // A tiny zoom refreshes and paints without leaving the integer range, in a window and full screen.
    LensSettings tiny = saved;
    tiny.zoom = 0.0000001f;
    g_lens.SetSettings(tiny);
    g_lens.SetMode(1);
    for (int fullScreen : {0, 1}) {
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) { s.fullScreen = fullScreen; });
        ASSERT_EQ(g_lens.Show(), 1);
        g_lens.Tick(1);
        EXPECT_LE(g_lens.SourceRect().right - g_lens.SourceRect().left,
                  g_lens.ScreenSize().cx > g_lens.CurrentSize().cx ? g_lens.ScreenSize().cx : g_lens.CurrentSize().cx)
            << "full screen " << fullScreen;
        PictureMiddle();
    }
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetSettings(saved);
    g_lens.SetMode(0);
}

}  // namespace
