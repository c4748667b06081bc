// The lens keys B, P and C while the Magnification control shows the picture: the stand-in
// Magnification.dll is loaded into this process before the lens is made (a test run of its own),
// so that the lens takes the control in modes 1 and 2. The picture the keys use is taken once,
// through a screen source that leaves the lens out as a Windows copy does, and is checked pixel
// against pixel with the pattern scaled by the zoom.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "magnification_lens.h"
#include "magnifier/lens.h"
#include "magnifier/screen_source.h"

using namespace e2e;

namespace {

// The test pattern of the whole virtual screen in a bitmap: a screen without the lens on it.
class PatternSource final : public ScreenSource {
public:
    PatternSource() {
        m_left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        m_top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = PatternColor(m_left + x, m_top + y);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        SetWindowOrgEx(m_dc, m_left, m_top, nullptr);
    }
    ~PatternSource() override {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    PatternSource(const PatternSource&) = delete;
    PatternSource& operator=(const PatternSource&) = delete;
    HDC Open() override { return m_dc; }
    void Close(HDC) override {}
    bool ShowsLayeredWindows() const override { return false; }

private:
    int m_left = 0, m_top = 0;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

bool PumpUntil(const std::function<bool()>& condition) {
    return WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return condition();
        },
        10s);
}

class MagnificationScreenKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(EnsureLensWithMagnification(), nullptr); }
    void TearDown() override {
        g_lens.Hide();
        g_lens.SetScreenSource(nullptr);
        g_lens.SetColorFilter(0);
        g_lens.SetSmoothing(0);
        g_lens.SetMode(0);
    }

    // The lens of 600 x 150 in the mode at the pointer, over the pattern as the screen shows it.
    void ShowAt(int mode, float zoom, POINT p) {
        g_lens.Hide();
        ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(p.x, p.y) == PatternColor(p.x, p.y); }));
        SetCursorPos(p.x, p.y);
        ChangeLensSettings([&](LensSettings& s) {
            s.fullScreen = 0;
            s.border = 0;
            s.cx = 600;
            s.cy = 150;
            s.zoom = zoom;
        });
        g_lens.SetMode(mode);
        ASSERT_TRUE(g_lens.MagnificationActive());
        ASSERT_EQ(g_lens.Show(), 1);
        for (int n = 0; n < 2; ++n) g_lens.Tick(1);
    }
};

struct KeyCase {
    int mode;
    float zoom;
    int filter;
    int smoothing;
};

TEST_F(MagnificationScreenKeys, BCopiesThePictureTheControlShowsAndPAndCTheColourUnderThePointer) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    const POINT p{640, 400};
    const KeyCase cases[] = {
        {1, 2.0f, 0, 0}, {2, 3.0f, 0, 0}, {2, 2.0f, 0, 1}, {1, 2.0f, 1, 0}, {2, 2.0f, 1, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KeyCase& c = cases[i];
        PatternSource source;
        g_lens.SetScreenSource(&source);
        g_lens.SetColorFilter(c.filter);
        g_lens.SetSmoothing(c.smoothing);
        ShowAt(c.mode, c.zoom, p);
        // The source: half the lens divided by the zoom, truncated, each side of the pointer; the
        // control scales it by exactly the zoom.
        const int halfW = static_cast<int>(300 / c.zoom), halfH = static_cast<int>(75 / c.zoom);
        const int left = p.x - halfW, top = p.y - halfH;
        const int pictureW = static_cast<int>(2 * halfW * c.zoom), pictureH = static_cast<int>(2 * halfH * c.zoom);

        PutClipboardText(L"sentinel");
        EXPECT_EQ(g_lens.OnKey('B'), 1) << "row " << i;
        int w = 0, h = 0;
        const std::vector<COLORREF> bitmap = ClipboardBitmap(w, h);
        ASSERT_EQ(w, 600) << "row " << i;
        ASSERT_EQ(h, 150) << "row " << i;
        int bad = 0;
        std::string first;
        for (int v = 0; v < pictureH; ++v) {
            for (int u = 0; u < pictureW; ++u) {
                const int x = left + static_cast<int>(u / c.zoom), y = top + static_cast<int>(v / c.zoom);
                const COLORREF want = c.filter == 1 ? InvertedPatternColor(x, y) : PatternColor(x, y);
                const COLORREF got = bitmap[static_cast<size_t>(v) * w + u];
                if (got != want && bad++ == 0)
                    first = "at " + std::to_string(u) + "," + std::to_string(v) + ": " + std::to_string(got) + " for " +
                            std::to_string(want);
            }
        }
        EXPECT_EQ(bad, 0) << "row " << i << ": " << first;

        // This prefix's own clipboard manager may hold the clipboard for a moment after a change (it
        // hands the new content on to the display, where the test prefix's manager also works); a
        // busy clipboard takes no copy, so the key is pressed again, as a user would.
        for (WPARAM key : {WPARAM{'P'}, WPARAM{'C'}}) {
            PutClipboardText(L"sentinel");
            const std::wstring want = HexColor(PatternColor(p.x, p.y));
            EXPECT_TRUE(WaitFor(
                [&] {
                    EXPECT_EQ(g_lens.OnKey(key), 1) << "row " << i;
                    return ClipboardText() == want;
                },
                std::chrono::seconds(2)))
                << "row " << i << " key " << char(key) << ": " << ClipboardText();
        }
    }
}

}  // namespace
