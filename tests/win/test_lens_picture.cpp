// The picture options of the lens in this process, on the GDI path over a test pattern: the keys'
// work (next filter, smoothing on or off) with its caption and its save, and a profile switch that
// brings the picture of the new profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "lens_picture.h"
#include "magnifier/lens.h"
#include "one_lens.h"
#include "resources/resource.h"
#include "settings/profile_win.h"
#include "settings/settings_path.h"
#include "settings/settings_path_win.h"
#include "settings/settings_store.h"
#include "settings_test_files.h"

namespace {

using namespace std::chrono_literals;

class ScreenLensPicture : public ::testing::Test {
protected:
    void SetUp() override {
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_savedProfile = g_currentProfile;
        m_savedLanguage = g_currentLanguage;
        m_folder = e2e::MakeTempFolder(L"picture");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_ini.c_str(), 1024);
        g_currentProfile = 0;
        ASSERT_TRUE(LoadLanguageArchiveFrom(e2e::ProgramPath().c_str()));
        g_currentLanguage = 1;  // English
        ASSERT_NE(EnsureLens(), nullptr);
        g_lens.Hide();
        m_before = g_lens.Settings();
        LensSettings plain = m_before;
        plain.cx = 600;
        plain.cy = 150;
        plain.zoom = 4.0f;
        plain.mode = 0;
        plain.fullScreen = 0;
        plain.border = 0;
        plain.follow = 0;
        plain.smoothing = 0;
        plain.colorFilter = 0;
        plain.shape = 0;
        plain.crosshair = 0;
        plain.pointer = 0;
        g_lens.SetSettings(plain);
        g_lens.ApplyBorder();
        g_lens.Hide();
        SetCursorPos(640, 400);
    }
    void TearDown() override {
        g_lens.Hide();
        g_lens.SetSettings(m_before);
        g_lens.ApplyBorder();
        g_lens.Hide();
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        g_currentProfile = m_savedProfile;
        g_currentLanguage = m_savedLanguage;
        e2e::RemoveTree(m_folder);
    }

    // Whether the lens picture pixel (u, v) of a w x h lens (pixels row by row) shows the pattern
    // through `filter` (a function of the pattern's colour): from a source pixel a nearest-neighbour
    // stretch may pick.
    template <class Filter>
    bool Shows(const std::vector<COLORREF>& pixels, int w, int h, int u, int v, Filter filter) const {
        const RECT source = g_lens.SourceRect();
        const int sw = source.right - source.left, sh = source.bottom - source.top;
        const COLORREF got = pixels[static_cast<size_t>(v) * w + u];
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const int sx = std::min(sw - 1, static_cast<int>((u + 0.5 * dx) * sw / w));
                const int sy = std::min(sh - 1, static_cast<int>((v + 0.5 * dy) * sh / h));
                if (got == filter(e2e::PatternColor(source.left + sx, source.top + sy))) return true;
            }
        return false;
    }

    // Whether the lens shows the pattern under it through `filter` on a grid of samples.
    template <class Filter>
    std::string PictureMismatch(Filter filter) {
        RECT lens{};
        GetWindowRect(g_lens.Window(), &lens);
        const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
        const int w = lens.right - lens.left, h = lens.bottom - lens.top;
        int bad = 0;
        std::string first;
        for (int v = 1; v < h; v += 7) {
            for (int u = 2; u < w; u += 5) {
                if (!Shows(pixels, w, h, u, v, filter) && bad++ == 0)
                    first = "picture (" + std::to_string(u) + "," + std::to_string(v) + ") shows " +
                            std::to_string(pixels[static_cast<size_t>(v) * w + u]);
            }
        }
        return bad ? first + " (" + std::to_string(bad) + " samples differ)" : "";
    }
    template <class Filter>
    std::string WaitPicture(Filter filter) {
        std::string mismatch;
        e2e::WaitFor(
            [&] {
                g_lens.Tick(1);
                mismatch = PictureMismatch(filter);
                return mismatch.empty();
            },
            5s, 50ms);
        return mismatch;
    }

    std::wstring m_folder;
    std::wstring m_ini;
    wchar_t m_savedPath[1024] = {};
    int m_savedProfile = 0;
    int m_savedLanguage = 0;
    LensSettings m_before;
};

COLORREF Same(COLORREF c) { return c; }
COLORREF Inverted(COLORREF c) { return c ^ 0xFFFFFFu; }

TEST_F(ScreenLensPicture, TheKeysWorkGoesThroughTheFiltersAndSmoothingWithCaptionsAndSaves) {
    e2e::PatternWindow pattern(RECT{100, 100, 1180, 700});
    ASSERT_EQ(g_lens.Show(), 1);
    const struct {
        int filter;
        const wchar_t* caption;
    } filters[] = {{1, L"Colours: Inverted colours"},
                   {2, L"Colours: Greyscale"},
                   {3, L"Colours: Inverted greyscale"},
                   {0, L"Colours: Normal colours"},
                   {1, L"Colours: Inverted colours"}};
    for (const auto& row : filters) {
        EXPECT_EQ(g_lens.OnKey('I'), 1);
        EXPECT_EQ(g_lens.Settings().colorFilter, row.filter);
        EXPECT_EQ(std::wstring(g_lens.Caption()), row.caption);
        EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"color_filter"), std::to_wstring(row.filter));
    }
    EXPECT_EQ(WaitPicture(Inverted), "");

    EXPECT_EQ(g_lens.OnKey('S'), 1);
    EXPECT_EQ(g_lens.Settings().smoothing, 1);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Smoothing: On");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"smoothing"), L"1");
    EXPECT_EQ(g_lens.OnKey('S'), 1);
    EXPECT_EQ(g_lens.Settings().smoothing, 0);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Smoothing: Off");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"smoothing"), L"0");
    // The other settings are saved with them, unchanged.
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"zoom"), L"4.000000");
}

TEST_F(ScreenLensPicture, AProfileSwitchBringsThePictureOfTheNewProfile) {
    e2e::PatternWindow pattern(RECT{100, 100, 1180, 700});
    settings_test::WriteTextFile(m_ini,
                                 "[Program]\r\ncolor_filter=0\r\nsmoothing=0\r\n"
                                 "[Profil-2]\r\ncx=600\r\ncy=150\r\nzoom=4.000000\r\nzoom_mode=0\r\nwindow_border=0\r\n"
                                 "color_filter=1\r\nsmoothing=0\r\n");
    ASSERT_EQ(g_lens.Show(), 1);
    EXPECT_EQ(WaitPicture(Same), "");

    g_lens.SetSettings(SelectProfile(ID_PROFILE_FIRST + 2, g_lens.Settings()));
    EXPECT_EQ(g_lens.Settings().colorFilter, 1);
    EXPECT_EQ(WaitPicture(Inverted), "");

    g_lens.SetSettings(SelectProfile(ID_PROFILE_FIRST + 0, g_lens.Settings()));
    EXPECT_EQ(g_lens.Settings().colorFilter, 0);
    EXPECT_EQ(WaitPicture(Same), "");
}

// The crosshair: every pixel of the lens's centre row and centre column is the inverted pattern, the
// rows and columns beside them and the rest of the picture are not.
TEST_F(ScreenLensPicture, TheCrosshairInvertsTheCentreRowAndColumnOnly) {
    e2e::PatternWindow pattern(RECT{100, 100, 1180, 700});
    ASSERT_EQ(g_lens.Show(), 1);
    EXPECT_EQ(g_lens.OnKey('G'), 1);
    EXPECT_EQ(g_lens.Settings().crosshair, 1);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Crosshair: On");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"crosshair"), L"1");
    EXPECT_EQ(WaitPicture(Same), "");  // the grid of samples misses the centre lines

    RECT lens{};
    GetWindowRect(g_lens.Window(), &lens);
    const int w = lens.right - lens.left, h = lens.bottom - lens.top;
    ASSERT_EQ(w, 600);
    ASSERT_EQ(h, 150);
    const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
    int wrong = 0;
    std::string first;
    auto expect = [&](int u, int v, bool inverted) {
        const bool ok = inverted ? Shows(pixels, w, h, u, v, Inverted) : Shows(pixels, w, h, u, v, Same);
        if (!ok && wrong++ == 0) first = "(" + std::to_string(u) + "," + std::to_string(v) + ")";
    };
    for (int u = 0; u < w; ++u) {
        expect(u, 75, true);
        expect(u, 74, u == 300);
        expect(u, 76, u == 300);
    }
    for (int v = 0; v < h; ++v) {
        if (v == 75) continue;
        expect(300, v, true);
        expect(299, v, false);
        expect(301, v, false);
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;

    EXPECT_EQ(g_lens.OnKey('G'), 1);
    EXPECT_EQ(g_lens.Settings().crosshair, 0);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Crosshair: Off");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"crosshair"), L"0");
    g_lens.Tick(1);
    const std::vector<COLORREF> plain = e2e::ScreenRect(lens);
    for (int u = 0; u < w; u += 3) EXPECT_TRUE(Shows(plain, w, h, u, 75, Same)) << u;
}

// The round lens: just inside the ellipse inscribed in the lens the picture is the enlarged
// pattern; just outside it the screen shows as it is, and the point belongs to the window below.
TEST_F(ScreenLensPicture, ARoundLensShowsTheScreenAsItIsOutsideItsEllipse) {
    e2e::PatternWindow pattern(RECT{100, 100, 1180, 700});
    ASSERT_EQ(g_lens.Show(), 1);
    EXPECT_EQ(g_lens.OnKey('O'), 1);
    EXPECT_EQ(g_lens.Settings().shape, 1);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Round lens");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"shape"), L"1");

    RECT lens{};
    GetWindowRect(g_lens.Window(), &lens);
    const int w = lens.right - lens.left, h = lens.bottom - lens.top;
    ASSERT_EQ(w, 600);
    ASSERT_EQ(h, 150);
    // Points at a radius of r times the ellipse's own along both diagonals, and at its ends.
    const double a = w / 2.0, b = h / 2.0;
    struct Point {
        int u, v;
        bool inside;
    };
    std::vector<Point> points;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (double r : {0.9, 1.1}) {
                points.push_back({static_cast<int>(a + sx * a * r / std::sqrt(2.0)),
                                  static_cast<int>(b + sy * b * r / std::sqrt(2.0)), r < 1.0});
            }
    points.push_back({4, 75, true});
    points.push_back({595, 75, true});
    points.push_back({300, 3, true});
    points.push_back({2, 2, false});
    points.push_back({597, 147, false});

    std::string wrong;
    e2e::WaitFor(
        [&] {
            g_lens.Tick(1);
            const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
            wrong.clear();
            for (const Point& p : points) {
                const COLORREF screen = e2e::PatternColor(lens.left + p.u, lens.top + p.v);
                const COLORREF got = pixels[static_cast<size_t>(p.v) * w + p.u];
                const bool ok = p.inside ? Shows(pixels, w, h, p.u, p.v, Same) && got != screen : got == screen;
                if (!ok) wrong += " (" + std::to_string(p.u) + "," + std::to_string(p.v) + ")";
            }
            return wrong.empty();
        },
        5s, 50ms);
    EXPECT_EQ(wrong, "");
    // The diagonal points: what lies outside the ellipse belongs to the window under the lens.
    for (size_t i = 0; i < 8; ++i) {
        const Point& p = points[i];
        HWND at = GetAncestor(WindowFromPoint(POINT{lens.left + p.u, lens.top + p.v}), GA_ROOT);
        EXPECT_EQ(at == g_lens.Window(), p.inside) << p.u << "," << p.v;
        if (!p.inside) EXPECT_EQ(at, pattern.Handle()) << p.u << "," << p.v;
    }

    // Full screen is always a rectangle; back in the window the ellipse returns.
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    g_lens.ToggleFullScreen();
    EXPECT_EQ(GetWindowRgn(g_lens.Window(), region.get()), ERROR);
    g_lens.ToggleFullScreen();
    EXPECT_NE(GetWindowRgn(g_lens.Window(), region.get()), ERROR);

    EXPECT_EQ(g_lens.OnKey('O'), 1);
    EXPECT_EQ(g_lens.Settings().shape, 0);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Rectangular lens");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"shape"), L"0");
    EXPECT_EQ(GetWindowRgn(g_lens.Window(), region.get()), ERROR);
}

COLORREF White(int, int) { return RGB(255, 255, 255); }

// How many of the cursor's dark and light pixels the lens shows as such, each enlarged by the zoom
// at the pointer's place: sampled at the centre of each enlarged pixel.
struct PointerMatch {
    int dark = 0, darkShown = 0, light = 0, lightShown = 0;
};

PointerMatch MatchPointer(const e2e::CursorOverWhite& c, POINT pointer) {
    PointerMatch m;
    RECT lens{};
    GetWindowRect(g_lens.Window(), &lens);
    const int w = lens.right - lens.left, h = lens.bottom - lens.top;
    const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
    const RECT source = g_lens.SourceRect();
    const double sx = static_cast<double>(w) / (source.right - source.left);
    const double sy = static_cast<double>(h) / (source.bottom - source.top);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int shade = c.shade[static_cast<size_t>(y) * c.width + x];
            if (shade < 0) continue;
            const int u = static_cast<int>((pointer.x - source.left - c.hotSpot.x + x + 0.5) * sx);
            const int v = static_cast<int>((pointer.y - source.top - c.hotSpot.y + y + 0.5) * sy);
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            const int luma = e2e::Luma(pixels[static_cast<size_t>(v) * w + u]);
            if (shade == 1) {
                ++m.dark;
                m.darkShown += luma < 100;
            } else {
                ++m.light;
                m.lightShown += luma > 160;
            }
        }
    return m;
}

// The pointer inside the lens: over white, the lens shows the current cursor enlarged by the zoom at
// the pointer's place, dark where its masks make it dark; not at all with the setting off; and a new
// cursor at the next refresh.
TEST_F(ScreenLensPicture, ThePointerShowsEnlargedAtItsPlaceOnlyWhenOn) {
    e2e::PatternWindow white(RECT{100, 100, 1180, 700}, White);
    g_lens.SetMode(1);
    ASSERT_EQ(g_lens.Show(), 1);
    const POINT pointer{640, 400};
    auto showCursor = [&](HCURSOR cursor) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        SetCursor(cursor);
        g_lens.Tick(0);  // an ordinary refresh, not a forced one
    };
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM);
    const e2e::CursorOverWhite arrowShape = e2e::ReadCursor(arrow);
    const e2e::CursorOverWhite beamShape = e2e::ReadCursor(beam);
    ASSERT_GT(arrowShape.width, 0);

    showCursor(arrow);
    PointerMatch off = MatchPointer(arrowShape, pointer);
    ASSERT_GT(off.dark, 10);
    EXPECT_EQ(off.darkShown, 0) << "the pointer is drawn with the setting off";

    EXPECT_EQ(g_lens.OnKey('M'), 1);
    EXPECT_EQ(g_lens.Settings().pointer, 1);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Pointer: shown");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"pointer"), L"1");
    for (const auto& [cursor, shape] : {std::pair{arrow, &arrowShape}, std::pair{beam, &beamShape}}) {
        PointerMatch on;
        e2e::WaitFor(
            [&] {
                showCursor(cursor);
                on = MatchPointer(*shape, pointer);
                return on.darkShown * 10 >= on.dark * 9 && on.lightShown * 10 >= on.light * 9;
            },
            3s, 50ms);
        EXPECT_GT(on.dark, 3) << (cursor == arrow ? "arrow" : "I-beam");
        EXPECT_GE(on.darkShown * 10, on.dark * 9) << (cursor == arrow ? "arrow" : "I-beam");
        EXPECT_GE(on.lightShown * 10, on.light * 9) << (cursor == arrow ? "arrow" : "I-beam");
    }

    EXPECT_EQ(g_lens.OnKey('M'), 1);
    EXPECT_EQ(g_lens.Settings().pointer, 0);
    EXPECT_EQ(std::wstring(g_lens.Caption()), L"Pointer: hidden");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"pointer"), L"0");
    showCursor(arrow);
    g_lens.Tick(1);
    EXPECT_EQ(MatchPointer(arrowShape, pointer).darkShown, 0);
    g_lens.SetMode(0);
}

// How many pixels of the cursor's box the lens shows as the cursor's masks lay them over the
// pattern, (pattern if kept, else black) XOR colour, enlarged by the zoom at the pointer's place:
// those of its shape, and those around it that show the pattern as it is.
struct MaskMatch {
    int shape = 0, shapeShown = 0, clear = 0, clearShown = 0;
    bool Good() const { return shape > 3 && clear > 3 && shapeShown * 10 >= shape * 9 && clearShown * 10 >= clear * 9; }
};

MaskMatch MatchMasks(const e2e::CursorOverWhite& c, POINT pointer) {
    MaskMatch m;
    RECT lens{};
    GetWindowRect(g_lens.Window(), &lens);
    const int w = lens.right - lens.left, h = lens.bottom - lens.top;
    const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
    const RECT source = g_lens.SourceRect();
    const double sx = static_cast<double>(w) / (source.right - source.left);
    const double sy = static_cast<double>(h) / (source.bottom - source.top);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = static_cast<size_t>(y) * c.width + x;
            const int u = static_cast<int>((pointer.x - source.left - c.hotSpot.x + x + 0.5) * sx);
            const int v = static_cast<int>((pointer.y - source.top - c.hotSpot.y + y + 0.5) * sy);
            if (u < 0 || v < 0 || u >= w || v >= h || !c.laid[i]) continue;
            const COLORREF screen = e2e::PatternColor(pointer.x - c.hotSpot.x + x, pointer.y - c.hotSpot.y + y);
            const COLORREF laid = ((c.keeps[i] ? screen : 0u) ^ c.xorColour[i]) & 0xFFFFFFu;
            const bool shown = pixels[static_cast<size_t>(v) * w + u] == laid;
            if (c.transparent[i]) {
                ++m.clear;
                m.clearShown += shown;
            } else {
                ++m.shape;
                m.shapeShown += shown;
            }
        }
    return m;
}

std::string Text(const MaskMatch& m) {
    return std::to_string(m.shapeShown) + " of " + std::to_string(m.shape) + " pixels of the shape and " +
           std::to_string(m.clearShown) + " of " + std::to_string(m.clear) + " around it";
}

// The pointer is laid with its masks: inside the cursor's box but outside its shape (around the
// lines of the lens's cross) the lens shows the screen, and the shape as the masks lay it over the
// picture.
// With Ctrl held the lens stays where it is, and the pointer moved inside it with the same shape is
// drawn where it now is at the next refresh.
TEST_F(ScreenLensPicture, ThePointerIsLaidWithItsMasksAndFollowedInAFrozenLens) {
    e2e::PatternWindow pattern(RECT{100, 100, 1180, 700});
    g_lens.SetPointer(1);
    ASSERT_EQ(g_lens.Show(), 1);  // mode 0: the still picture of the pattern
    // Over the lens the pointer has the lens's cross.
    const e2e::CursorOverWhite shape = e2e::ReadCursor(LoadCursorW(nullptr, IDC_CROSS));
    ASSERT_GT(shape.width, 0);
    // A refresh of the lens with Ctrl held or not, as this thread's key state says.
    auto refresh = [&](bool ctrl) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        g_lens.Tick(0);
    };
    const POINT rest{640, 400};
    MaskMatch m;
    EXPECT_TRUE(e2e::WaitFor(
        [&] {
            refresh(false);
            return (m = MatchMasks(shape, rest)).Good();
        },
        3s, 50ms))
        << "at rest: " << Text(m);

    refresh(true);
    const RECT frozen = e2e::WindowRect(g_lens.Window());
    const POINT moved{rest.x + 30, rest.y + 6};
    SetCursorPos(moved.x, moved.y);
    EXPECT_TRUE(e2e::WaitFor(
        [&] {
            refresh(true);
            return (m = MatchMasks(shape, moved)).Good();
        },
        3s, 50ms))
        << "moved with Ctrl held: " << Text(m);
    const RECT after = e2e::WindowRect(g_lens.Window());
    EXPECT_TRUE(EqualRect(&frozen, &after)) << "the lens stayed";
    refresh(false);
}

}  // namespace
