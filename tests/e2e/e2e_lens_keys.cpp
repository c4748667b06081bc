// The lens's own keys and presses in the real program: keys injected while the lens has the
// keyboard focus, and left presses on it with close-by-click on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "lens_picture.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kExit = 105;
const wchar_t kLensClass[] = L"RealTimeMagnifier1";

class LensKeys : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"lenskeys");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(640, 400);
    }
    void TearDown() override {
        for (WORD key : {VK_CONTROL, VK_SHIFT, VK_ADD, VK_SUBTRACT, VK_LWIN}) KeyUp(key);
        if (m_main && m_app.Running()) {
            PostCommand(m_main, kExit);
            m_app.WaitExit(10s);
        }
        RemoveTree(m_folder);
    }

    // Starts the program with its lens shown, centred on the pointer; `folder`: its working folder.
    void StartProgram(const std::wstring& folder = L"") { StartWith(L"", folder); }
    // The same with flags before the settings file ("-bg ": the lens waits for the hotkey).
    void StartWith(const std::wstring& flags, const std::wstring& folder = L"") {
        ASSERT_TRUE(m_app.Start(ProgramPath(), flags + L"\"ini_path=" + m_ini + L"\"", folder));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        m_lens = WaitForWindow(kLensClass, m_app.Id(), 10s);
        ASSERT_NE(m_lens, nullptr);
        if (flags.empty()) ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 10s));
    }

    bool LensHasFocus() {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        const DWORD thread = GetWindowThreadProcessId(m_lens, nullptr);
        return GetForegroundWindow() == m_lens && GetGUIThreadInfo(thread, &info) && info.hwndFocus == m_lens;
    }

    // Gives the lens the keyboard focus, as a click on its title would.
    bool FocusLens() {
        if (LensHasFocus()) return true;
        SetForegroundWindow(m_lens);
        return WaitFor([&] { return LensHasFocus(); }, 5s);
    }

    std::wstring Ini(const wchar_t* key) { return ReadIni(m_ini, L"Program", key); }

    // A digit key zooms and saves at once: once its zoom is in the file, every input injected
    // before it has been handled.
    bool Sync(WORD digit) {
        PressKeys({digit});
        const std::wstring want = std::wstring(1, static_cast<wchar_t>(digit)) + L".000000";
        return WaitFor([&] { return Ini(L"zoom") == want; }, 10s);
    }

    // Every key injected before has reached the lens and been handled: the lens is given the
    // keyboard, and an arrow key that widens it is in the file.
    bool SyncByWidth() {
        if (!FocusLens()) return false;
        const int width = _wtoi(Ini(L"cx").c_str());
        PressKeys({VK_RIGHT});
        const std::wstring want = std::to_wstring(width + 20);
        return WaitFor([&] { return Ini(L"cx") == want; }, 10s);
    }

    LRESULT SendKey(WPARAM key) {
        DWORD_PTR result = 99;
        SendMessageTimeoutW(m_lens, WM_KEYDOWN, key, 0, SMTO_BLOCK, 5000, &result);
        return static_cast<LRESULT>(result);
    }

    std::wstring m_folder;
    std::wstring m_ini;
    Process m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
};

TEST_F(LensKeys, DigitsZoomArrowsSizeAndF1ShowsTheHelpScreen) {
    StartProgram();
    ASSERT_TRUE(FocusLens());
    PressKeys({'3'});
    EXPECT_TRUE(WaitFor([&] { return Ini(L"zoom") == L"3.000000"; }, 10s)) << "zoom=" << Ini(L"zoom");
    PressKeys({VK_LEFT});
    EXPECT_TRUE(WaitFor([&] { return Ini(L"cx") == L"580"; }, 10s)) << "cx=" << Ini(L"cx");
    EXPECT_TRUE(WaitFor([&] { return WindowRect(m_lens).right - WindowRect(m_lens).left == 580; }, 10s));
    PressKeys({VK_SHIFT, VK_UP});
    EXPECT_TRUE(WaitFor([&] { return Ini(L"cy") == L"152"; }, 10s)) << "cy=" << Ini(L"cy");
    EXPECT_FALSE(IsVisible(m_main));
    PressKeys({VK_F1});
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens) && IsVisible(m_main); }, 10s));
    EXPECT_TRUE(IsZoomed(m_main));
}

TEST_F(LensKeys, EscHidesInModeZeroAndGoesOnButNotWithCtrlHeld) {
    StartProgram();
    ASSERT_TRUE(FocusLens());
    // Ctrl stays down until the Esc has been handled: the lens reads it as it is at that moment.
    KeyDown(VK_CONTROL);
    PressKeys({VK_ESCAPE});
    ASSERT_TRUE(Sync('5'));
    KeyUp(VK_CONTROL);
    EXPECT_TRUE(IsVisible(m_lens));
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 10s));
    EXPECT_TRUE(m_app.Running());

    // Its answer: Esc goes on to default handling (0) where a zoom key is taken (1).
    PostCommand(m_main, kShowHide);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 10s));
    EXPECT_EQ(SendKey('4'), 1);
    EXPECT_EQ(SendKey(VK_ESCAPE), 0);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 10s));
}

// The program ended while the Save dialog of the key T waits for a name: the dialog goes, and no
// picture is written under an empty name (".jpg" in the working folder).
TEST_F(LensKeys, EndingTheProgramDuringThePictureExportWritesNoFile) {
    StartProgram(m_folder);
    PostMessageW(m_lens, WM_KEYDOWN, 'T', 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s));
    DialogGuard closed(m_app.Id());
    PostCommand(m_main, kExit);
    EXPECT_EQ(m_app.WaitExit(10s), 0);
    m_main = nullptr;
    EXPECT_EQ(GetFileAttributesW((m_folder + L"\\.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LensKeys, ALeftPressHidesTheLensOnlyWithCloseByClickOn) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    const struct {
        int closeByClick;
        bool hides;
    } rows[] = {{1, true}, {0, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        {
            std::ofstream out(m_ini.c_str());
            out << "[Program]\r\nclose_by_mouse_down=" << rows[i].closeByClick << "\r\n";
        }
        StartProgram();
        ASSERT_TRUE(FocusLens()) << "row " << i;
        const int before = pattern.Presses();
        Click(640, 400);
        if (rows[i].hides) {
            EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 10s)) << "row " << i;
        } else {
            ASSERT_TRUE(Sync('7')) << "row " << i;
            EXPECT_TRUE(IsVisible(m_lens)) << "row " << i;
        }
        EXPECT_EQ(pattern.Presses(), before) << "row " << i;  // the lens took the press
        PostCommand(m_main, kExit);
        EXPECT_EQ(m_app.WaitExit(10s), 0) << "row " << i;
        MovePointer(640, 400);
    }
}

// The lens's own commands leave the keyboard with it. A user gives it the keyboard once, by
// showing it with the hotkey from another window; then each key acts, and the next key reaches
// the lens too.
TEST_F(LensKeys, TheLensKeepsTheKeyboardThroughItsOwnCommands) {
    KeyWindow other;
    ASSERT_TRUE(other.Create());
    StartWith(L"-bg ");
    // Its message loop runs: the keyboard hook is installed before it.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    ASSERT_TRUE(other.Sync());
    ASSERT_TRUE(HoldKey(VK_LWIN));
    PressKeys({VK_ESCAPE});
    KeyUp(VK_LWIN);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 10s));
    ASSERT_TRUE(WaitFor([&] { return LensHasFocus(); }, 10s));

    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    auto width = [&] { return WindowRect(m_lens).right - WindowRect(m_lens).left; };
    auto height = [&] { return WindowRect(m_lens).bottom - WindowRect(m_lens).top; };
    auto style = [&] { return static_cast<DWORD>(GetWindowLongW(m_lens, GWL_STYLE)); };
    auto exStyle = [&] { return static_cast<DWORD>(GetWindowLongW(m_lens, GWL_EXSTYLE)); };
    const struct {
        const char* name;
        WORD key;
        const wchar_t* setting;
        const wchar_t* value;
        std::function<bool()> lensShows;
    } steps[] = {
        {"F", 'F', L"full_screen", L"1", [&] { return width() == screenW && height() == screenH; }},
        {"4", '4', L"zoom", L"4.000000", [] { return true; }},
        {"F again", 'F', L"full_screen", L"0", [&] { return width() == 600 && height() == 150; }},
        {"3", '3', L"zoom", L"3.000000", [] { return true; }},
        {"E", 'E', L"window_border", L"0", [&] { return (style() & WS_THICKFRAME) == 0; }},
        {"5", '5', L"zoom", L"5.000000", [] { return true; }},
        {"F4", VK_F4, L"zoom_mode", L"2", [&] { return (exStyle() & WS_EX_TRANSPARENT) != 0; }},
        {"6", '6', L"zoom", L"6.000000", [] { return true; }},
        {"X", 'X', L"zoom_mode", L"0", [&] { return (exStyle() & WS_EX_LAYERED) == 0; }},
        {"Right", VK_RIGHT, L"cx", L"620", [&] { return width() == 620; }},
        {"F3", VK_F3, L"zoom_mode", L"1", [&] { return (exStyle() & WS_EX_LAYERED) != 0; }},
        {"7", '7', L"zoom", L"7.000000", [] { return true; }},
        {"F2", VK_F2, L"zoom_mode", L"0", [&] { return (exStyle() & WS_EX_LAYERED) == 0; }},
        {"8", '8', L"zoom", L"8.000000", [] { return true; }},
    };
    for (const auto& step : steps) {
        PressKeys({step.key});
        EXPECT_TRUE(WaitFor([&] { return Ini(step.setting) == step.value; }, 10s)) << step.name;
        EXPECT_TRUE(WaitFor([&] { return IsVisible(m_lens) && step.lensShows(); }, 10s)) << step.name;
        EXPECT_TRUE(WaitFor([&] { return LensHasFocus(); }, 10s)) << step.name;
    }
}

// Where the pointer rests for the picture keys, away from the screen's centre, and the screen under
// it: the test pattern, white around the pointer so that the pointer's pixels can be told.
constexpr POINT kRestingPointer{437, 268};
COLORREF WhiteAroundThePointer(int x, int y) {
    if (x >= kRestingPointer.x - 48 && x < kRestingPointer.x + 48 && y >= kRestingPointer.y - 48 &&
        y < kRestingPointer.y + 48)
        return RGB(255, 255, 255);
    return PatternColor(x, y);
}

// Whether pixel (u, v) of the lens picture shows the screen enlarged from the source, inverted when
// asked: from a source pixel a nearest-neighbour stretch may pick.
bool ShowsEnlarged(const std::vector<COLORREF>& pixels, const ExpectedLens& want, int u, int v, bool inverted) {
    const int w = want.width, h = want.height, sw = want.source.Width(), sh = want.source.Height();
    const COLORREF got = pixels[static_cast<size_t>(v) * w + u];
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::min(sw - 1, static_cast<int>((u + 0.5 * dx) * sw / w));
            const int sy = std::min(sh - 1, static_cast<int>((v + 0.5 * dy) * sh / h));
            const COLORREF c = WhiteAroundThePointer(want.source.left + sx, want.source.top + sy);
            if (got == (inverted ? c ^ 0xFFFFFFu : c)) return true;
        }
    return false;
}

// The round lens: just inside the ellipse the enlarged picture, just outside it the screen as it is.
std::string RoundMismatch(const std::vector<COLORREF>& pixels, const ExpectedLens& want, bool round) {
    const double a = want.width / 2.0, b = want.height / 2.0;
    std::string wrong;
    auto check = [&](int u, int v, bool inside) {
        const COLORREF screen = WhiteAroundThePointer(want.lens.left + u, want.lens.top + v);
        const COLORREF got = pixels[static_cast<size_t>(v) * want.width + u];
        const bool ok = inside ? ShowsEnlarged(pixels, want, u, v, false) && got != screen : got == screen;
        if (!ok) wrong += " (" + std::to_string(u) + "," + std::to_string(v) + ")";
    };
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (double r : {0.9, 1.1})
                check(static_cast<int>(a + sx * a * r / std::sqrt(2.0)),
                      static_cast<int>(b + sy * b * r / std::sqrt(2.0)), r < 1.0 || !round);
    check(2, 2, !round);
    check(want.width - 3, want.height - 3, !round);
    check(4, want.height / 2, true);
    return wrong;
}

// The crosshair: the centre row and column inverted, their neighbours not.
std::string CrosshairMismatch(const std::vector<COLORREF>& pixels, const ExpectedLens& want, bool on) {
    const int cx = want.width / 2, cy = want.height / 2;
    int wrong = 0;
    std::string first;
    auto expect = [&](int u, int v, bool inverted) {
        if (!ShowsEnlarged(pixels, want, u, v, inverted) && wrong++ == 0)
            first = "(" + std::to_string(u) + "," + std::to_string(v) + ")";
    };
    for (int u = 0; u < want.width; ++u) {
        expect(u, cy, on);
        expect(u, cy - 1, on && u == cx);
        expect(u, cy + 1, on && u == cx);
    }
    for (int v = 0; v < want.height; ++v) {
        if (v == cy) continue;
        expect(cx, v, on);
        expect(cx - 1, v, false);
    }
    return wrong ? first + " and " + std::to_string(wrong - 1) + " more" : "";
}

// The pointer: the lens's cross cursor enlarged at the pointer's place, dark where its masks make
// it dark over white; with it off, none of its dark pixels.
std::string PointerMismatch(const std::vector<COLORREF>& pixels, const ExpectedLens& want, bool shown) {
    const CursorOverWhite c = ReadCursor(LoadCursorW(nullptr, IDC_CROSS));
    const double sx = static_cast<double>(want.width) / want.source.Width();
    const double sy = static_cast<double>(want.height) / want.source.Height();
    int dark = 0, darkShown = 0, light = 0, lightShown = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int shade = c.shade[static_cast<size_t>(y) * c.width + x];
            if (shade < 0) continue;
            const int u = static_cast<int>((kRestingPointer.x - want.source.left - c.hotSpot.x + x + 0.5) * sx);
            const int v = static_cast<int>((kRestingPointer.y - want.source.top - c.hotSpot.y + y + 0.5) * sy);
            if (u < 0 || v < 0 || u >= want.width || v >= want.height) continue;
            const int luma = Luma(pixels[static_cast<size_t>(v) * want.width + u]);
            if (shade == 1) {
                ++dark;
                darkShown += luma < 100;
            } else {
                ++light;
                lightShown += luma > 160;
            }
        }
    const bool ok = shown ? dark > 3 && darkShown * 10 >= dark * 9 && lightShown * 10 >= light * 9 : darkShown == 0;
    return ok ? ""
              : std::to_string(darkShown) + " of " + std::to_string(dark) + " dark and " + std::to_string(lightShown) +
                    " of " + std::to_string(light) + " light pixels shown";
}

// O, G and M in the lens of the program, pressed as a user presses them with the pointer resting
// where they left it: each puts its caption on the bar, saves its setting at once and changes the
// picture (the round lens, the crosshair, the pointer inside the lens), and a second press undoes it.
TEST_F(LensKeys, OGAndMChangeThePictureWithACaptionAndSaveAtOnce) {
    {
        std::ofstream out(m_ini.c_str());
        out << "[Program]\r\nzoom=2.0\r\nwindow_border=0\r\n";  // the picture up to the lens's edges
    }
    MovePointer(kRestingPointer.x, kRestingPointer.y);
    PatternWindow screen(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                         WhiteAroundThePointer);
    StartProgram();
    const ExpectedLens want = Expected(kRestingPointer, 2.0f, false);
    ASSERT_TRUE(WaitFor([&] { return SameRect(WindowRect(m_lens), want.lens); }, 10s));
    ASSERT_TRUE(FocusLens());
    DWORD pid = 0;
    GetWindowThreadProcessId(m_lens, &pid);
    const HWND bar = FindWindowOf(L"TheTouchHelper-Class", pid);
    ASSERT_NE(bar, nullptr);

    using Check = std::string (*)(const std::vector<COLORREF>&, const ExpectedLens&, bool);
    const struct {
        WORD key;
        const wchar_t* setting;
        const wchar_t* value;
        const wchar_t* caption;
        Check picture;
        bool on;
    } rows[] = {
        {'O', L"shape", L"1", L"Round lens", RoundMismatch, true},
        {'O', L"shape", L"0", L"Rectangular lens", RoundMismatch, false},
        {'G', L"crosshair", L"1", L"Crosshair: On", CrosshairMismatch, true},
        {'G', L"crosshair", L"0", L"Crosshair: Off", CrosshairMismatch, false},
        {'M', L"pointer", L"1", L"Pointer: shown", PointerMismatch, true},
        {'M', L"pointer", L"0", L"Pointer: hidden", PointerMismatch, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        PressKeys({row.key});
        EXPECT_TRUE(WaitFor([&] { return Ini(row.setting) == row.value; }, 10s))
            << "row " << i << ": " << Ini(row.setting);
        EXPECT_TRUE(WaitFor([&] { return IsVisible(bar) && WindowTitle(bar) == row.caption; }, 10s))
            << "row " << i << ": the bar reads \"" << std::string(WindowTitle(bar).begin(), WindowTitle(bar).end())
            << "\"";
        std::string mismatch;
        EXPECT_TRUE(WaitFor(
            [&] {
                mismatch = row.picture(
                    ScreenRect(RECT{want.lens.left, want.lens.top, want.lens.right, want.lens.bottom}), want, row.on);
                return mismatch.empty();
            },
            5s, 50ms))
            << "row " << i << ": " << mismatch;
    }
}

// P, C, B and E in the lens, pressed as a user presses them: each tells on the bar what it did (the
// colour under the pointer with its six digits, the picture copied, the border on or off), which
// the bar's window text carries as it draws it.
TEST_F(LensKeys, PCBAndEReportWhatTheyDidOnTheBar) {
    ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nzoom=2.0\r\n"));
    MovePointer(kRestingPointer.x, kRestingPointer.y);
    PatternWindow screen(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    StartProgram();
    ASSERT_TRUE(FocusLens());
    const HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
    ASSERT_NE(bar, nullptr);
    const std::wstring colour = HexColor(PatternColor(kRestingPointer.x, kRestingPointer.y));
    // Each caption differs from the one before, so that each is seen to come.
    const struct {
        WORD key;
        std::wstring caption;
        std::wstring clipboard;  // the text it holds then; empty: a bitmap
        const wchar_t* border;   // "window_border" in the file then
    } rows[] = {
        {'P', L"Colour copied: " + colour, colour, L"1"},
        {'B', L"Picture copied", L"", L"1"},
        {'C', L"Colour copied: " + colour, colour, L"1"},
        {'E', L"Border: Off", colour, L"0"},
        {'E', L"Border: On", colour, L"1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        if (row.key != 'E') EmptyTheClipboard();
        PressKeys({row.key});
        EXPECT_TRUE(WaitFor([&] { return IsVisible(bar) && WindowTitle(bar) == row.caption; }, 10s))
            << "row " << i << ": the bar reads " << ::testing::PrintToString(WindowTitle(bar));
        if (row.clipboard.empty())
            EXPECT_TRUE(ClipboardHasBitmap()) << "row " << i;
        else
            EXPECT_EQ(ClipboardText(), row.clipboard) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return Ini(L"window_border") == row.border; }, 10s)) << "row " << i;
        ASSERT_TRUE(FocusLens()) << "row " << i;
    }
}

// A laptop has no keypad: the main keyboard's plus ("=/+") and minus zoom one step like it.
TEST_F(LensKeys, TheMainKeyboardsPlusAndMinusZoomOneStep) {
    StartProgram();
    ASSERT_TRUE(FocusLens());
    ASSERT_TRUE(Sync('4'));
    PressKeys({VK_OEM_PLUS});
    EXPECT_TRUE(WaitFor([&] { return Ini(L"zoom") == L"5.000000"; }, 10s)) << "zoom=" << Ini(L"zoom");
    PressKeys({VK_OEM_MINUS});
    PressKeys({VK_OEM_MINUS});
    EXPECT_TRUE(WaitFor([&] { return Ini(L"zoom") == L"3.000000"; }, 10s)) << "zoom=" << Ini(L"zoom");
}

// The hook zooms at left Windows + keypad plus or minus and passes the key on; a lens with the
// keyboard must not take the same press for a second step.
TEST_F(LensKeys, LeftWindowsWithKeypadPlusOrMinusIsOneStepWhetherTheLensHasTheKeyboardOrNot) {
    {
        std::ofstream out(m_ini.c_str());
        out << "[Program]\r\nzoom=2.0\r\n";
    }
    KeyWindow other;
    ASSERT_TRUE(other.Create());
    StartProgram();
    ASSERT_TRUE(FocusLens());
    const struct {
        WORD key;
        bool lensShown;
        const wchar_t* zoom;
    } rows[] = {{VK_ADD, true, L"3.000000"}, {VK_ADD, false, L"4.000000"}, {VK_SUBTRACT, true, L"3.000000"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A focus change under Wine resets the keys held: each sync waits for its own.
        if (!rows[i].lensShown) {
            PostCommand(m_main, kShowHide);
            ASSERT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 10s)) << "row " << i;
            ASSERT_TRUE(other.Sync()) << "row " << i;
        } else {
            ASSERT_TRUE(SyncByWidth()) << "row " << i;
        }
        ASSERT_TRUE(HoldKey(VK_LWIN)) << "row " << i;
        KeyDown(rows[i].key);
        KeyUp(rows[i].key);
        KeyUp(VK_LWIN);
        EXPECT_TRUE(WaitFor([&] { return Ini(L"zoom") == rows[i].zoom; }, 10s)) << "row " << i;
        EXPECT_TRUE(IsVisible(m_lens)) << "row " << i;
        ASSERT_TRUE(SyncByWidth()) << "row " << i;
        const std::wstring zoom = Ini(L"zoom");
        EXPECT_EQ(zoom, rows[i].zoom) << "row " << i;
    }
}

}  // namespace
