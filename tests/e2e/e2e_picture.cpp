// The picture options of the real program on the screen: exact or smoothed enlargement, and the
// colour filters, read from the settings file, kept over a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "lens_picture.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kExit = 105;
constexpr int kBlock = 6;  // screen pixels per side of a block of the block pattern

// Colours far apart, so that any blend of two of them is none of them.
constexpr COLORREF kPalette[11] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                   0x00FFFF, 0xFF00FF, 0x808080, 0x204060, 0xC06020};

// Blocks of one colour; neighbouring blocks, across or down, always differ.
COLORREF BlockColor(int x, int y) { return kPalette[(3 * (x / kBlock) + 5 * (y / kBlock)) % 11]; }

int Red(COLORREF c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(COLORREF c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(COLORREF c) { return static_cast<int>(c & 0xFF); }
int Luma(COLORREF c) { return static_cast<int>(std::lround(0.2126 * Red(c) + 0.7152 * Green(c) + 0.0722 * Blue(c))); }

// What a pixel of the lens picture at (u, v) shows, seen from its source pixel(s).
struct PictureCheck {
    // Whether `got` is right for a picture pixel whose nearest source pixel is (sx, sy) on the screen.
    std::function<bool(COLORREF got, int sx, int sy)> ok;
};

class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"picture");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(640, 400);
    }
    void TearDown() override {
        if (m_main && m_app.Running()) {
            PostCommand(m_main, kExit);
            m_app.WaitExit(10s);
        }
        RemoveTree(m_folder);
    }

    // A 600 x 150 live lens at zoom 4 without a frame, with the given picture options.
    void WriteSettings(int smoothing, int colorFilter) {
        const wchar_t* ini = m_ini.c_str();
        WritePrivateProfileStringW(L"Program", L"zoom", L"4.000000", ini);
        WritePrivateProfileStringW(L"Program", L"zoom_mode", L"1", ini);
        WritePrivateProfileStringW(L"Program", L"window_border", L"0", ini);
        WritePrivateProfileStringW(L"Program", L"smoothing", std::to_wstring(smoothing).c_str(), ini);
        WritePrivateProfileStringW(L"Program", L"color_filter", std::to_wstring(colorFilter).c_str(), ini);
    }
    void StartAndShow() {
        ASSERT_TRUE(m_app.Start(ProgramPath(), L"-bg \"ini_path=" + m_ini + L"\""));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        m_lens = WaitForWindow(L"RealTimeMagnifier1", m_app.Id(), 10s);
        ASSERT_NE(m_lens, nullptr);
        PostCommand(m_main, kShowHide);
    }
    void Exit() {
        PostCommand(m_main, kExit);
        EXPECT_EQ(m_app.WaitExit(10s), 0);
    }

    // Every pixel (u, v) of the w x h lens picture against `ok`, given the lens expected for the
    // pointer; empty when all pass, else the first failures.
    using PixelRule = std::function<bool(COLORREF got, int u, int v, int w, int h, const ExpectedLens& want)>;
    std::string EveryPixel(const PixelRule& ok) {
        const ExpectedLens want = Expected(m_pointer, 4.0f, false);
        if (!IsVisible(m_lens) || !SameRect(WindowRect(m_lens), want.lens)) return "lens not placed";
        const RECT area = WindowRect(m_lens);
        const std::vector<COLORREF> pixels = ScreenRect(area);
        const int w = area.right - area.left, h = area.bottom - area.top;
        std::ostringstream out;
        int bad = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const COLORREF got = pixels[static_cast<size_t>(v) * w + u];
                if (!ok(got, u, v, w, h, want) && ++bad <= 3)
                    out << "picture (" << u << "," << v << ") shows " << std::hex << got << std::dec << "; ";
            }
        if (bad) out << bad << " pixels differ";
        return out.str();
    }

    // Every pixel of the lens against the check.
    std::string Mismatch(const PictureCheck& check) {
        return EveryPixel([&](COLORREF got, int u, int v, int w, int h, const ExpectedLens& want) {
            const int sw = want.source.Width(), sh = want.source.Height();
            // The source pixels a nearest-neighbour stretch may pick for (u, v).
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(sw - 1, static_cast<int>((u + 0.5 * dx) * sw / w));
                    const int sy = std::min(sh - 1, static_cast<int>((v + 0.5 * dy) * sh / h));
                    if (check.ok(got, want.source.left + sx, want.source.top + sy)) return true;
                }
            return false;
        });
    }

    // Every pixel of the smoothed lens against the bilinear mix worked out here: the pixel's centre
    // taken back onto the source, (u + 1/2) / zoom - 1/2 (not left of or above the first source
    // pixel's centre), and the four screen pixels around that point mixed by their distances, within 2
    // per channel (the program mixes by 1/256 steps, across and then down, rounding each time).
    std::string SmoothMismatch() {
        return EveryPixel([](COLORREF got, int u, int v, int w, int h, const ExpectedLens& want) {
            const int sw = want.source.Width(), sh = want.source.Height();
            const double px = std::max(0.0, (u + 0.5) * sw / w - 0.5), py = std::max(0.0, (v + 0.5) * sh / h - 0.5);
            const int x0 = want.source.left + static_cast<int>(px), y0 = want.source.top + static_cast<int>(py);
            const double fx = px - std::floor(px), fy = py - std::floor(py);
            int (*channels[3])(COLORREF) = {Red, Green, Blue};
            for (auto channel : channels) {
                const double top = channel(BlockColor(x0, y0)) * (1 - fx) + channel(BlockColor(x0 + 1, y0)) * fx;
                const double bottom =
                    channel(BlockColor(x0, y0 + 1)) * (1 - fx) + channel(BlockColor(x0 + 1, y0 + 1)) * fx;
                if (std::abs(channel(got) - (top * (1 - fy) + bottom * fy)) > 2.0) return false;
            }
            return true;
        });
    }
    std::string WaitPicture(const PictureCheck& check) {
        std::string mismatch;
        WaitFor(
            [&] {
                mismatch = Mismatch(check);
                return mismatch.empty();
            },
            10s, 50ms);
        return mismatch;
    }

    std::wstring m_folder;
    std::wstring m_ini;
    Process m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
    POINT m_pointer{640, 400};
};

TEST_F(Picture, SmoothingOffGivesExactCellsAndOnBlendsOnlyWhereCellsMeet) {
    PatternWindow blocks(RECT{100, 100, 1180, 700}, BlockColor);
    WriteSettings(0, 0);
    StartAndShow();
    EXPECT_EQ(WaitPicture({[](COLORREF got, int sx, int sy) { return got == BlockColor(sx, sy); }}), "");
    Exit();

    WriteSettings(1, 0);
    StartAndShow();
    // Inside a block, two source pixels from every edge, the colour is the block's own; anywhere a
    // pixel is a mix of the blocks around its source pixel; and where blocks meet, mixes show.
    int blended = 0;
    const PictureCheck smoothed{[&](COLORREF got, int sx, int sy) {
        const bool inside =
            sx % kBlock >= 2 && sx % kBlock < kBlock - 2 && sy % kBlock >= 2 && sy % kBlock < kBlock - 2;
        if (inside) return got == BlockColor(sx, sy);
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (int y = sy - 2; y <= sy + 2; ++y)
            for (int x = sx - 2; x <= sx + 2; ++x) {
                const COLORREF c = BlockColor(x, y);
                const int ch[3] = {Red(c), Green(c), Blue(c)};
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], ch[i]);
                    hi[i] = std::max(hi[i], ch[i]);
                }
            }
        const int g[3] = {Red(got), Green(got), Blue(got)};
        for (int i = 0; i < 3; ++i)
            if (g[i] < lo[i] || g[i] > hi[i]) return false;
        if (std::find(std::begin(kPalette), std::end(kPalette), got) == std::end(kPalette)) ++blended;
        return true;
    }};
    EXPECT_TRUE(WaitFor(
        [&] {
            blended = 0;
            return Mismatch(smoothed).empty() && blended > 0;
        },
        10s, 50ms))
        << Mismatch(smoothed) << " blended pixels: " << blended;
    // Every block edge in the picture, across and down, is softened: far more mixes than edges.
    EXPECT_GT(blended, 2 * (600 / (4 * kBlock)) * 150);
    // And each pixel is the bilinear mix of the screen pixels around the point it stands for.
    EXPECT_EQ(SmoothMismatch(), "");
    Exit();
}

TEST_F(Picture, EachColourFilterShowsItsColoursOfThePatternAndSurvivesARestart) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    const struct {
        int filter;
        PictureCheck check;
    } rows[] = {
        {1, {[](COLORREF got, int sx, int sy) { return got == (PatternColor(sx, sy) ^ 0xFFFFFFu); }}},
        {2, {[](COLORREF got, int sx, int sy) {
             const int y = Luma(PatternColor(sx, sy));
             return Red(got) == Green(got) && Green(got) == Blue(got) && std::abs(Red(got) - y) <= 1;
         }}},
        {3, {[](COLORREF got, int sx, int sy) {
             const int y = 255 - Luma(PatternColor(sx, sy));
             return Red(got) == Green(got) && Green(got) == Blue(got) && std::abs(Red(got) - y) <= 1;
         }}},
    };
    for (const auto& row : rows) {
        WriteSettings(0, row.filter);
        for (int start = 0; start < 2; ++start) {
            StartAndShow();
            EXPECT_EQ(WaitPicture(row.check), "") << "filter " << row.filter << ", start " << start;
            Exit();
            // The exit saves the lens settings again, with the filter as it was.
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"color_filter"), std::to_wstring(row.filter));
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"smoothing"), L"0");
        }
    }
}

}  // namespace
