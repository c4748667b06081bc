// The picture options of the lens in this process, on the GDI path over a test pattern: the keys'
// work (next filter, smoothing on or off) with its caption and its save, and a profile switch that
// brings the picture of the new profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "magnifier/lens.h"
#include "one_lens.h"
#include "resources/resource.h"
#include "settings/profiles.h"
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

    // Whether the lens shows the pattern under it through `filter` (a function of the pattern's
    // colour), each picture pixel from a source pixel a nearest-neighbour stretch may pick, on a
    // grid of samples.
    template <class Filter>
    std::string PictureMismatch(Filter filter) {
        RECT lens{};
        GetWindowRect(g_lens.m_hwnd, &lens);
        const std::vector<COLORREF> pixels = e2e::ScreenRect(lens);
        const int w = lens.right - lens.left, h = lens.bottom - lens.top;
        const RECT source = g_lens.m_source;
        const int sw = source.right - source.left, sh = source.bottom - source.top;
        int bad = 0;
        std::string first;
        for (int v = 1; v < h; v += 7) {
            for (int u = 2; u < w; u += 5) {
                const COLORREF got = pixels[static_cast<size_t>(v) * w + u];
                bool ok = false;
                for (int dy = 0; dy < 2 && !ok; ++dy)
                    for (int dx = 0; dx < 2 && !ok; ++dx) {
                        const int sx = std::min(sw - 1, static_cast<int>((u + 0.5 * dx) * sw / w));
                        const int sy = std::min(sh - 1, static_cast<int>((v + 0.5 * dy) * sh / h));
                        ok = got == filter(e2e::PatternColor(source.left + sx, source.top + sy));
                    }
                if (!ok && bad++ == 0)
                    first =
                        "picture (" + std::to_string(u) + "," + std::to_string(v) + ") shows " + std::to_string(got);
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
        EXPECT_EQ(g_lens.m_colorFilter, row.filter);
        EXPECT_EQ(std::wstring(g_lensCaption), row.caption);
        EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"color_filter"), std::to_wstring(row.filter));
    }
    EXPECT_EQ(WaitPicture(Inverted), "");

    EXPECT_EQ(g_lens.OnKey('S'), 1);
    EXPECT_EQ(g_lens.m_smoothing, 1);
    EXPECT_EQ(std::wstring(g_lensCaption), L"Smoothing: On");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"smoothing"), L"1");
    EXPECT_EQ(g_lens.OnKey('S'), 1);
    EXPECT_EQ(g_lens.m_smoothing, 0);
    EXPECT_EQ(std::wstring(g_lensCaption), L"Smoothing: Off");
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
    EXPECT_EQ(g_lens.m_colorFilter, 1);
    EXPECT_EQ(WaitPicture(Inverted), "");

    g_lens.SetSettings(SelectProfile(ID_PROFILE_FIRST + 0, g_lens.Settings()));
    EXPECT_EQ(g_lens.m_colorFilter, 0);
    EXPECT_EQ(WaitPicture(Same), "");
}

}  // namespace
