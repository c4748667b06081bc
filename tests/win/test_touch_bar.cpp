// The touch bar: its picture read back from the rendered bitmap, and its window above the real lens
// with presses injected as mouse input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "free_gdi_slots.h"
#include "magnifier/lens.h"
#include "magnifier/touch_bar_win.h"
#include "one_lens.h"

namespace {

using namespace std::chrono_literals;

// The bitmap's pixels as 0xAARRGGBB, row 0 at the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;
    uint32_t at(int x, int y) const { return rows[static_cast<size_t>(y) * width + x]; }
};

Pixels ReadBitmap(HBITMAP bitmap) {
    Pixels p;
    DIBSECTION dib{};
    if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib)) return p;
    GdiFlush();
    p.width = dib.dsBm.bmWidth;
    p.height = dib.dsBm.bmHeight;
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_GT(dib.dsBmih.biHeight, 0);  // bottom-up
    const auto* bits = static_cast<const uint8_t*>(dib.dsBm.bmBits);
    p.rows.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(bits + static_cast<size_t>(p.height - 1 - y) * dib.dsBm.bmWidthBytes);
        for (int x = 0; x < p.width; ++x) p.rows[static_cast<size_t>(y) * p.width + x] = row[x];
    }
    return p;
}

constexpr uint32_t kBackground = 0xFF024242;
constexpr uint32_t kButton = 0xFF028080;

bool IsWhite(uint32_t pixel) {
    return (pixel >> 24) == 0xFF && ((pixel >> 16) & 0xFF) > 240 && ((pixel >> 8) & 0xFF) > 240 && (pixel & 0xFF) > 240;
}

// White pixels of the bar (rows 0 to 44) between two columns.
int WhiteIn(const Pixels& p, int left, int right) {
    int n = 0;
    for (int y = 0; y < 45; ++y) {
        for (int x = left; x < right; ++x) n += IsWhite(p.at(x, y)) ? 1 : 0;
    }
    return n;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

Pixels Render(CTouchHelper& bar, const wchar_t* caption, int width, int height) {
    bar.SetCaption(caption);
    bar.SetSize(SIZE{width, height});
    bar.RenderBar();
    return ReadBitmap(bar.BarBitmap());
}

TEST(TouchBarPicture, ZoomCaptionOnA600PixelLens) {
    CTouchHelper bar;
    const Pixels p = Render(bar, L"2.0 X ", 600, 242);
    ASSERT_EQ(p.width, 600);
    ASSERT_EQ(p.height, 242);

    int notOpaque = 0;
    for (int y = 0; y < 45; ++y) {
        for (int x = 0; x < 600; ++x) notOpaque += (p.at(x, y) >> 24) != 0xFF ? 1 : 0;
    }
    EXPECT_EQ(notOpaque, 0) << "rows 0 to 44 are opaque";
    int notClear = 0;
    for (int y = 45; y < p.height; ++y) {
        for (int x = 0; x < 600; ++x) notClear += p.at(x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(notClear, 0) << "below row 45 every pixel is fully transparent";

    // The dark middle away from the centred text, and the two 85 x 45 buttons away from their signs.
    const struct {
        int left, top, right, bottom;
        uint32_t colour;
    } fills[] = {
        {90, 0, 220, 45, kBackground}, {380, 0, 510, 45, kBackground}, {0, 0, 85, 8, kButton},
        {0, 38, 85, 45, kButton},      {0, 0, 20, 45, kButton},        {515, 0, 600, 8, kButton},
        {515, 38, 600, 45, kButton},   {580, 0, 600, 45, kButton},
    };
    for (size_t i = 0; i < std::size(fills); ++i) {
        int wrong = 0;
        for (int y = fills[i].top; y < fills[i].bottom; ++y) {
            for (int x = fills[i].left; x < fills[i].right; ++x) wrong += p.at(x, y) != fills[i].colour ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << "fill " << i;
    }
    EXPECT_EQ(p.at(84, 20), kButton);  // the minus button ends at column 84
    EXPECT_EQ(p.at(85, 20), kBackground);
    EXPECT_EQ(p.at(514, 20), kBackground);  // the plus button starts at column 515
    EXPECT_EQ(p.at(515, 20), kButton);

    EXPECT_GT(WhiteIn(p, 85, 515), 20) << "the caption";
    EXPECT_GT(WhiteIn(p, 0, 85), 5) << "the minus sign";
    EXPECT_GT(WhiteIn(p, 515, 600), 10) << "the plus sign";

    const RECT minus = bar.MinusButton(), plus = bar.PlusButton(), area = bar.BarArea();
    EXPECT_TRUE(SameRect(minus, RECT{0, 0, 85, 45}));
    EXPECT_TRUE(SameRect(plus, RECT{515, 0, 600, 45}));
    EXPECT_TRUE(SameRect(area, RECT{0, 0, 600, 45}));
}

TEST(TouchBarPicture, EmptyCaptionAndNarrowBar) {
    CTouchHelper bar;
    Pixels p = Render(bar, L"", 600, 56);
    ASSERT_EQ(p.width, 600);
    EXPECT_EQ(WhiteIn(p, 85, 515), 0) << "no text between the buttons";
    EXPECT_GT(WhiteIn(p, 0, 85), 5) << "the buttons keep their signs";
    EXPECT_GT(WhiteIn(p, 515, 600), 10);

    // 120 pixels: the plus button (35 to 119) is painted over the minus button and its sign.
    p = Render(bar, L"2.0 X ", 120, 56);
    ASSERT_EQ(p.width, 120);
    EXPECT_EQ(WhiteIn(p, 35, 62), 0) << "the minus sign lies under the plus button";
    EXPECT_GT(WhiteIn(p, 62, 95), 10) << "the plus sign";
    for (int y = 0; y < 45; y += 11) EXPECT_EQ(p.at(36, y), kButton) << "row " << y;
    const RECT plus = bar.PlusButton();
    EXPECT_TRUE(SameRect(plus, RECT{35, 0, 120, 45}));

    // A caption wider than the bar ends under the buttons: nothing of it shows on them.
    Pixels blank = Render(bar, L"", 300, 56);
    p = Render(bar, L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 300, 56);
    EXPECT_GT(WhiteIn(p, 85, 215), 100);
    EXPECT_EQ(WhiteIn(p, 0, 85), WhiteIn(blank, 0, 85));
    EXPECT_EQ(WhiteIn(p, 215, 300), WhiteIn(blank, 215, 300));
}

// The colour copy's caption: a 20-pixel square of the colour, framed in white, 8 pixels left of
// the text (and the font's own margin), the two centred together on the bar; without a swatch the
// colour is nowhere.
TEST(TouchBarPicture, AColourCaptionHasASwatchOfTheColourLeftOfItsText) {
    CTouchHelper bar;
    const uint32_t orange = 0xFFFF8000;
    bar.SetSwatch(RGB(255, 128, 0));
    const Pixels p = Render(bar, L"Colour copied: FF8000", 600, 56);
    ASSERT_EQ(p.width, 600);
    int count = 0, left = p.width, right = -1, top = 45, bottom = -1;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) != orange) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_EQ(count, 20 * 20);
    EXPECT_EQ(right - left + 1, 20);
    EXPECT_EQ(bottom - top + 1, 20);
    EXPECT_EQ(top, (45 - 20) / 2);
    for (int y = top - 1; y <= bottom + 1; ++y) {
        EXPECT_TRUE(IsWhite(p.at(left - 1, y))) << "frame, row " << y;
        EXPECT_TRUE(IsWhite(p.at(right + 1, y))) << "frame, row " << y;
    }
    // The text's white pixels, right of the frame.
    int textLeft = p.width, textRight = -1;
    for (int y = 0; y < 45; ++y)
        for (int x = right + 2; x < 515; ++x)
            if (IsWhite(p.at(x, y))) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
    ASSERT_GE(textRight, 0);
    EXPECT_GE(textLeft - right - 1, 5) << "the gap";
    EXPECT_LE(textLeft - right - 1, 18) << "the gap";
    EXPECT_LE(std::abs((left + textRight + 1) - 600), 8) << "swatch and text centred: " << left << " to " << textRight;

    bar.SetSwatch(CLR_INVALID);
    const Pixels plain = Render(bar, L"Colour copied: FF8000", 600, 56);
    int orangeLeft = 0;
    for (uint32_t pixel : plain.rows) orangeLeft += pixel == orange ? 1 : 0;
    EXPECT_EQ(orangeLeft, 0);
}

TEST(TouchBarPicture, AThousandRendersAndPresentationsLeakNoObject) {
    CTouchHelper bar;
    bar.SetCaption(L"4.0 X ");
    bar.SetSize(SIZE{600, 242});
    for (int i = 0; i < 5; ++i) bar.Present();  // first-use allocations settle
    const int before = FreeGdiSlots();
    ASSERT_GT(before, 100);
    for (int i = 0; i < 1000; ++i) {
        bar.SetSize(SIZE{300 + i % 400, 242});
        if (i % 2)
            bar.RenderBar();
        else
            bar.Present();
    }
    bar.SetSize(SIZE{600, 242});
    bar.Present();
    EXPECT_EQ(FreeGdiSlots(), before);
}

// The rows and columns of a rectangle of the picture that hold white pixels: its white bounding box
// as {left, top, right, bottom}, empty when there are none.
RECT WhiteBox(const Pixels& p, const RECT& area) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!IsWhite(p.at(x, y))) continue;
            box.left = x < box.left ? x : box.left;
            box.top = y < box.top ? y : box.top;
            box.right = x + 1 > box.right ? x + 1 : box.right;
            box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
        }
    }
    return box;
}

// The DPI that this test process runs at: the one its prefix was given, 96 when none was.
int SystemDpiOfTheCase() {
    char text[16] = {};
    const DWORD n = GetEnvironmentVariableA("OPTIVANE_TEST_DPI", text, sizeof(text));
    return n > 0 && n < sizeof(text) ? atoi(text) : 96;
}

// 96 DPI pixels at another DPI, rounded to the nearest.
int AtDpi(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

// The bar drawn for the DPI of a monitor, whatever the DPI of the system it is drawn on: 45 rows,
// 85-pixel buttons and 16- and 24-point fonts at 96 DPI, each scaled by DPI / 96. The system's DPI
// is that of the test's prefix (96, 144 or 192): GDI+ measures points at that DPI, so the fonts must
// come out at the bar's DPI on every one of them.
TEST(TouchBarPicture, SizesAndFontsFollowTheDpiOfTheMonitor) {
    ASSERT_EQ(GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY), SystemDpiOfTheCase()) << "the prefix's DPI";
    CTouchHelper bar;
    for (const int dpi : {96, 144, 192}) {
        const int h = AtDpi(45, dpi), b = AtDpi(85, dpi);
        bar.SetDpi(dpi);
        const Pixels p = Render(bar, L"2.0 X ", 600, 300);
        ASSERT_EQ(p.width, 600) << dpi;
        ASSERT_EQ(p.height, 300) << dpi;
        int notOpaque = 0, notClear = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (y < h) notOpaque += (p.at(x, y) >> 24) != 0xFF ? 1 : 0;
                if (y >= h) notClear += p.at(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(notOpaque, 0) << dpi << ": rows 0 to " << h - 1 << " are the bar";
        EXPECT_EQ(notClear, 0) << dpi << ": from row " << h << " on every pixel is transparent";
        // The buttons' edges on a row above their signs, and down the outer columns.
        const int row = h / 8;
        EXPECT_EQ(p.at(b - 1, row), kButton) << dpi;
        EXPECT_EQ(p.at(b, row), kBackground) << dpi;
        EXPECT_EQ(p.at(599 - b, row), kBackground) << dpi;
        EXPECT_EQ(p.at(600 - b, row), kButton) << dpi;
        for (int y = 0; y < h; ++y) EXPECT_EQ(p.at(1, y), kButton) << dpi << " row " << y;
        EXPECT_TRUE(SameRect(bar.MinusButton(), RECT{0, 0, b, h})) << dpi;
        EXPECT_TRUE(SameRect(bar.PlusButton(), RECT{600 - b, 0, 600, h})) << dpi;
        EXPECT_TRUE(SameRect(bar.BarArea(), RECT{0, 0, 600, h})) << dpi;

        // The glyphs by their em: 24 points are 24 x DPI / 72 pixels, 16 points 16 x DPI / 72.
        const double buttonEm = 24.0 * dpi / 72.0, captionEm = 16.0 * dpi / 72.0;
        const RECT plus = WhiteBox(p, RECT{600 - b, 0, 600, h});
        const RECT caption = WhiteBox(p, RECT{b, 0, 600 - b, h});
        const int plusHeight = plus.bottom - plus.top, captionHeight = caption.bottom - caption.top;
        EXPECT_GE(plusHeight, 0.45 * buttonEm) << dpi;
        EXPECT_LE(plusHeight, 0.75 * buttonEm) << dpi;
        EXPECT_GE(captionHeight, 0.55 * captionEm) << dpi;
        EXPECT_LE(captionHeight, 0.9 * captionEm) << dpi;
    }
}

RECT Rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Handles every message that has arrived.
void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Handles messages until the condition holds or the deadline passes.
bool PumpUntil(const std::function<bool()>& condition, e2e::Millis deadline) {
    return e2e::WaitFor(
        [&] {
            Drain();
            return condition();
        },
        deadline);
}

bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == upper) return true;
    }
    return false;
}

// The lens, 600 x 150 at (100, 300) and not in full screen, shown with its zoom caption at zoom 3.
void ShowLensAt100x300() {
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetMode(0);
    ChangeLensSettings([&](LensSettings& s) {
        s.cx = 600;
        s.cy = 150;
        s.zoom = 3.0f;
    });
    SetCursorPos(400, 375);
    ASSERT_EQ(g_lens.Show(), 1);
    g_lens.Tick(0);
}

TEST(ScreenTouchBar, FollowsTheLensAndShowsWhileTheCaptionDoes) {
    ASSERT_NE(EnsureLens(), nullptr);
    ShowLensAt100x300();
    HWND bar = g_touchHelper.Window();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(SameRect(Rect(g_lens.Window()), RECT{100, 300, 700, 450}));
    EXPECT_TRUE(SameRect(Rect(bar), RECT{100, 254, 700, 310}));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_NE(GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(Above(bar, g_lens.Window()));
    EXPECT_EQ(std::wstring(g_touchHelper.Caption()), L"3.0 X ");

    // On the screen, over a white window: the bar's colours at 191/255, the free row 299 and the
    // rest of the window's 56 rows untouched. Windows blends the bar over what lies below it; Wine
    // without a compositing manager shows it over black. Either way: 2 * 191 / 255 = 1.5,
    // 66 * 191 / 255 = 49.4 and 128 * 191 / 255 = 95.9, plus 255 * 64 / 255 over white.
    HWND white = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 0, 200, 1280, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetWindowPos(white, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Drain();
    g_lens.Tick(0);
    const auto shows = [](COLORREF c, int r, int g, int b) {
        const auto close = [](int a, int want) { return a >= want - 3 && a <= want + 3; };
        const int cr = static_cast<int>((c >> 16) & 0xFF), cg = static_cast<int>((c >> 8) & 0xFF),
                  cb = static_cast<int>(c & 0xFF);
        return (close(cr, r) && close(cg, g) && close(cb, b)) ||
               (close(cr, r + 64) && close(cg, g + 64) && close(cb, b + 64));
    };
    EXPECT_TRUE(e2e::WaitFor([&] { return shows(e2e::ScreenPixel(250, 256), 2, 49, 49); }, 5000ms))
        << std::hex << e2e::ScreenPixel(250, 256);
    EXPECT_TRUE(shows(e2e::ScreenPixel(105, 256), 2, 96, 96)) << std::hex << e2e::ScreenPixel(105, 256);
    const COLORREF free = e2e::ScreenPixel(250, 299);
    EXPECT_EQ(free, 0xFFFFFFu) << std::hex << free;
    DestroyWindow(white);

    // The same caption again is not drawn again; a new one is, at the same size.
    const HBITMAP first = g_touchHelper.BarBitmap();
    g_lens.Tick(0);
    EXPECT_EQ(g_touchHelper.BarBitmap(), first);
    g_lens.SetCaption(L"Mode: test", 3000);
    g_lens.Tick(0);
    EXPECT_NE(g_touchHelper.BarBitmap(), first);
    EXPECT_EQ(std::wstring(g_touchHelper.Caption()), L"Mode: test");
    EXPECT_TRUE(SameRect(Rect(bar), RECT{100, 254, 700, 310}));

    // A wider lens: the bar follows, its plus button with it.
    g_lens.SetSize(SIZE{800, 150}, 0, 0, 0);
    g_lens.Tick(0);
    EXPECT_TRUE(SameRect(Rect(bar), RECT{0, 254, 800, 310}));
    EXPECT_TRUE(SameRect(g_touchHelper.PlusButton(), RECT{715, 0, 800, 45}));

    // Cleared caption: hidden at the next refresh, and no longer in the way of the pointer.
    g_lens.ClearCaption();
    EXPECT_TRUE(IsWindowVisible(bar));
    g_lens.Tick(0);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, 270}), 0);

    // Refreshes at rest with the bar hidden, then a new caption: the bar shows above the lens again.
    for (int i = 0; i < 3; ++i) g_lens.Tick(0);
    g_lens.SetCaption(L"Mode: again", 3000);
    g_lens.Tick(0);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(Above(bar, g_lens.Window()));
    // A shown top-most window put over both: the next refreshes bring the lens and the bar back
    // above it, the bar over the lens.
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                 nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(Above(cover, bar));
    g_lens.Tick(0);
    g_lens.Tick(0);
    EXPECT_TRUE(Above(bar, cover));
    EXPECT_TRUE(Above(g_lens.Window(), cover));
    EXPECT_TRUE(Above(bar, g_lens.Window()));
    DestroyWindow(cover);
    g_lens.ClearCaption();
    g_lens.Tick(0);
    EXPECT_FALSE(IsWindowVisible(bar));

    // Full screen: the bar over the top of the lens, at its corner.
    g_lens.Hide();
    EXPECT_FALSE(IsWindowVisible(bar));
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 1; });
    ASSERT_EQ(g_lens.Show(), 1);
    g_lens.Tick(0);
    const RECT lens = Rect(g_lens.Window());
    // The lens may reach past the screen by its frame; the bar stays on it.
    const int left = lens.left < 0 ? 0 : lens.left, top = lens.top < 0 ? 0 : lens.top;
    EXPECT_TRUE(SameRect(Rect(bar), RECT{left, top, left + (lens.right - lens.left), top + 56}));
    EXPECT_TRUE(IsWindowVisible(bar));
    g_lens.Hide();
    EXPECT_FALSE(IsWindowVisible(bar)) << "hidden with the lens";
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
}

// The bar takes the DPI of the lens's monitor at each placement: when the lens comes to another
// monitor, or its monitor's scaling changes, the next refresh draws the bar anew at the new sizes,
// also with the lens at rest. Here it is drawn for twice the monitor's DPI first, as on a monitor
// of that scaling.
TEST(ScreenTouchBarDpi, TheNextRefreshTakesTheDpiOfTheLensMonitor) {
    const int dpi = SystemDpiOfTheCase();
    ASSERT_NE(EnsureLens(), nullptr);
    ShowLensAt100x300();
    HWND bar = g_touchHelper.Window();
    ASSERT_TRUE(IsWindowVisible(bar));
    const int h = AtDpi(45, dpi), b = AtDpi(85, dpi), top = 300 - AtDpi(46, dpi);
    EXPECT_EQ(g_touchHelper.Dpi(), dpi);
    EXPECT_TRUE(SameRect(Rect(bar), RECT{100, top, 700, top + AtDpi(56, dpi)}));
    EXPECT_TRUE(SameRect(g_touchHelper.PlusButton(), RECT{600 - b, 0, 600, h}));
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, top + h - 1}), 1);
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, top + h}), 0) << "the free row";

    g_touchHelper.SetDpi(2 * dpi);
    g_touchHelper.Present();
    ASSERT_TRUE(SameRect(g_touchHelper.PlusButton(), RECT{600 - AtDpi(85, 2 * dpi), 0, 600, AtDpi(45, 2 * dpi)}));
    g_lens.Tick(0);
    EXPECT_EQ(g_touchHelper.Dpi(), dpi);
    EXPECT_TRUE(SameRect(g_touchHelper.PlusButton(), RECT{600 - b, 0, 600, h}));
    const Pixels p = ReadBitmap(g_touchHelper.BarBitmap());
    ASSERT_EQ(p.width, 600);
    EXPECT_EQ(p.at(1, h - 1), kButton);
    EXPECT_EQ(p.at(1, h), 0u);
    EXPECT_TRUE(SameRect(Rect(bar), RECT{100, top, 700, top + AtDpi(56, dpi)}));
    g_lens.Hide();
}

// Counts the bar's zoom commands on their way to the lens.
WNDPROC g_lensProc = nullptr;
int g_zoomOuts = 0;
int g_zoomIns = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == 2221) ++g_zoomOuts;
    if (message == WM_COMMAND && LOWORD(wParam) == 2222) ++g_zoomIns;
    return CallWindowProcW(g_lensProc, window, message, wParam, lParam);
}

WNDPROC g_barProc = nullptr;
int g_barPresses = 0;

LRESULT CALLBACK CountingBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(g_barProc, window, message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) ++g_barPresses;
    return result;
}

TEST(ScreenTouchBar, PressesOnTheButtonsZoomByOneStep) {
    ASSERT_NE(EnsureLens(), nullptr);
    ShowLensAt100x300();
    HWND bar = g_touchHelper.Window();
    ASSERT_TRUE(IsWindowVisible(bar));
    g_lensProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(g_lens.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    g_zoomOuts = g_zoomIns = 0;
    SetFocus(g_lens.Window());
    const HWND focus = GetFocus();

    e2e::Click(142, 276);  // "-" at the bar's left end
    EXPECT_TRUE(PumpUntil([] { return g_zoomOuts > 0; }, 5000ms));
    Drain();
    EXPECT_EQ(g_zoomOuts, 1);
    EXPECT_EQ(g_zoomIns, 0);
    EXPECT_EQ(g_lens.Settings().zoom, 2.0f);

    // The caption between the buttons: the press is the bar's and sends nothing. (It is handled
    // before the pointer moves on: the bar reads where the pointer is, not where it was.)
    g_barProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingBarProc)));
    g_barPresses = 0;
    e2e::Click(400, 276);
    EXPECT_TRUE(PumpUntil([] { return g_barPresses > 0; }, 5000ms));
    SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProc));
    Drain();
    EXPECT_EQ(g_barPresses, 1);
    EXPECT_EQ(g_zoomOuts, 1);
    EXPECT_EQ(g_zoomIns, 0);

    e2e::Click(657, 276);  // "+" at the right end
    EXPECT_TRUE(PumpUntil([] { return g_zoomIns > 0; }, 5000ms));
    Drain();
    EXPECT_EQ(g_zoomOuts, 1);
    EXPECT_EQ(g_zoomIns, 1);
    EXPECT_EQ(g_lens.Settings().zoom, 3.0f);
    EXPECT_EQ(GetFocus(), focus) << "the presses leave the keyboard where it was";
    EXPECT_EQ(GetFocus(), g_lens.Window());

    // The pointer rests on the bar: the lens stays where it was, refresh after refresh.
    SetCursorPos(400, 270);
    for (int i = 0; i < 5; ++i) g_lens.Tick(0);
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, 270}), 1);
    EXPECT_TRUE(SameRect(Rect(g_lens.Window()), RECT{100, 300, 700, 450}));
    // Without the bar the lens follows the same pointer at once.
    g_lens.ClearCaption();
    g_lens.Tick(0);
    g_lens.Tick(0);
    EXPECT_TRUE(SameRect(Rect(g_lens.Window()), RECT{100, 195, 700, 345}));

    SetWindowLongPtrW(g_lens.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_lensProc));
    g_lens.Hide();
}

// Near the top of the screen the bar goes below the lens, and its buttons answer where it is.
TEST(ScreenTouchBar, BelowTheLensNearTheTopItsButtonsAnswerThere) {
    ASSERT_NE(EnsureLens(), nullptr);
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetMode(0);
    ChangeLensSettings([&](LensSettings& s) {
        s.cx = 600;
        s.cy = 150;
        s.zoom = 3.0f;
    });
    SetCursorPos(400, 20);
    ASSERT_EQ(g_lens.Show(), 1);
    g_lens.Tick(0);
    HWND bar = g_touchHelper.Window();
    ASSERT_TRUE(IsWindowVisible(bar));
    // The lens at (100, -55) to (700, 95); the window from row 85, the bar on rows 96 to 140.
    EXPECT_TRUE(SameRect(Rect(g_lens.Window()), RECT{100, -55, 700, 95}));
    EXPECT_TRUE(SameRect(Rect(bar), RECT{100, 85, 700, 141}));
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, 95}), 0);  // the free row
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, 96}), 1);
    EXPECT_EQ(g_touchHelper.IsOverBar(POINT{400, 140}), 1);

    g_lensProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(g_lens.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    g_zoomOuts = g_zoomIns = 0;
    e2e::Click(142, 118);  // "-"
    EXPECT_TRUE(PumpUntil([] { return g_zoomOuts > 0; }, 5000ms));
    e2e::Click(657, 118);  // "+"
    EXPECT_TRUE(PumpUntil([] { return g_zoomIns > 0; }, 5000ms));
    Drain();
    EXPECT_EQ(g_zoomOuts, 1);
    EXPECT_EQ(g_zoomIns, 1);
    EXPECT_EQ(g_lens.Settings().zoom, 3.0f);
    EXPECT_TRUE(SameRect(Rect(g_lens.Window()), RECT{100, -55, 700, 95}))
        << "the lens waits while the pointer is on the bar";
    SetWindowLongPtrW(g_lens.Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_lensProc));
    g_lens.Hide();
}

}  // namespace
