// The lens's own keys and presses in the real program: keys injected while the lens has the
// keyboard focus, and left presses on it with close-by-click on and off.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "driver.h"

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
