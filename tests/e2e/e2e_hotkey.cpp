// The global hotkey and the left-Windows-key zoom shortcuts of the real program, driven by injected
// keys, and the hotkey dialog opened by its command.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>

#include "driver.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773;
constexpr unsigned kSetHotkey = 32777;
constexpr unsigned kEnglish = 33001;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The items of a combo box of another process, each followed by "|".
std::wstring ListTexts(HWND combo) {
    std::wstring all;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        all += text;
        all += L'|';
    }
    return all;
}

class Hotkey : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"hotkey");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        ASSERT_TRUE(m_keys.Create());
    }

    void TearDown() override {
        // Whatever a failed step left pressed is released for the tests after this one.
        for (WORD key : {VK_ESCAPE, VK_F12, VK_ADD, VK_OEM_PLUS, VK_OEM_MINUS, VK_LMENU, VK_LCONTROL, VK_RWIN, VK_LWIN})
            KeyUp(key);
        for (WORD key : {VK_RMENU, VK_RCONTROL}) KeyUpExtended(key);
        m_app.Exit();
        RemoveTree(m_folder);
    }

    void WriteSetting(const wchar_t* key, const wchar_t* value) {
        WritePrivateProfileStringW(L"Program", key, value, m_ini.c_str());
    }

    void Start() {
        ASSERT_TRUE(m_app.Start(m_ini));
        m_main = m_app.Main();
        ASSERT_TRUE(m_keys.Sync());
    }

    bool LensShown() const { return IsVisible(m_app.Lens()); }

    // Presses a modifier and waits until the system has taken it: the program's hook answers for
    // every event before the event counts, so a key pressed at once after might be judged first.
    static void Hold(WORD key) { EXPECT_TRUE(HoldKey(key)) << "key " << key; }

    // Waits until the program's thread has handled everything before: hiding a window can hold
    // it for a while under Wine without a window manager, and key events wait for its hook.
    bool WaitIdle() const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
    }

    // Waits for the lens to be shown or hidden, and for the program to be idle again after it.
    bool LensBecomes(bool shown) const {
        return WaitFor([&] { return LensShown() == shown; }, 5s) && WaitIdle() && LensShown() == shown;
    }

    // The lens answers the show/hide command; leaves it hidden and the test's window focused.
    bool LensWorks() {
        PostCommand(m_main, kShowHide);
        if (!LensBecomes(true)) return false;
        PostCommand(m_main, kShowHide);
        return LensBecomes(false) && m_keys.Sync();
    }

    // The program writes its settings file (the language choice is harmless to store).
    bool SettingsWork() {
        PostCommand(m_main, kEnglish);
        return WaitFor([&] { return ReadIni(m_ini, L"Program", L"lng") == L"1"; }, 3s);
    }

    // Opens the dialog with the command, chooses list positions and confirms.
    void ChooseHotkey(int modifier, int key) {
        PostCommand(m_main, kSetHotkey);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s));
        DialogGuard closed(m_app.Id());
        EXPECT_EQ(WindowTitle(dialog), L"HotKey ;)");
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), m_main);
        EXPECT_EQ(ListTexts(GetDlgItem(dialog, 1002)),
                  L"Left Windows key|Right Windows key|Ctrl + Alt|Alt-Gr|Ctrl|Alt|Right Ctrl|Disabled|");
        SendDlgItemMessageW(dialog, 1002, CB_SETCURSEL, static_cast<WPARAM>(modifier), 0);
        SendDlgItemMessageW(dialog, 1003, CB_SETCURSEL, static_cast<WPARAM>(key), 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10s));
        ASSERT_TRUE(m_keys.Sync());
    }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
    HWND m_main = nullptr;
    KeyWindow m_keys;
};

TEST_F(Hotkey, LeftWindowsEscapeTogglesTheLensOnceAndReleasesTheWindowsKey) {
    Start();
    ASSERT_TRUE(LensWorks());
    for (int press = 0; press < 2; ++press) {
        m_keys.Clear();
        Hold(VK_LWIN);
        KeyDown(VK_ESCAPE);
        // The hook releases the Windows key itself, while it is still physically down.
        EXPECT_TRUE(WaitFor([] { return !KeyHeld(VK_LWIN); }, 5s)) << "press " << press;
        KeyUp(VK_ESCAPE);
        KeyUp(VK_LWIN);
        ASSERT_TRUE(m_keys.Sync()) << "press " << press;
        EXPECT_EQ(m_keys.Downs(VK_ESCAPE), 0) << "press " << press;  // swallowed
        EXPECT_FALSE(KeyHeld(VK_LWIN)) << "press " << press;
        EXPECT_TRUE(LensBecomes(press == 0)) << "press " << press;
    }
}

TEST_F(Hotkey, ChangedHotkeyWorksAtOnceAndTheOldOneNoLongerDoes) {
    Start();
    ASSERT_TRUE(LensWorks());
    ASSERT_TRUE(SettingsWork());
    ChooseHotkey(2, 47);  // Ctrl + Alt, F12
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"hk_new"), L"Ctrl-Alt+F12");

    m_keys.Clear();
    Hold(VK_LCONTROL);
    Hold(VK_LMENU);
    KeyDown(VK_F12);
    EXPECT_TRUE(WaitFor([] { return !KeyHeld(VK_LCONTROL) && !KeyHeld(VK_LMENU); }, 5s));
    KeyUp(VK_F12);
    KeyUp(VK_LMENU);
    KeyUp(VK_LCONTROL);
    ASSERT_TRUE(m_keys.Sync());
    EXPECT_EQ(m_keys.Downs(VK_F12), 0);
    EXPECT_TRUE(LensBecomes(true));

    // The old hotkey is an ordinary key press now.
    m_keys.Clear();
    Hold(VK_LWIN);
    KeyDown(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ESCAPE) == 1; }, 5s));
    EXPECT_TRUE(KeyHeld(VK_LWIN));
    KeyUp(VK_ESCAPE);
    KeyUp(VK_LWIN);
    ASSERT_TRUE(m_keys.Sync());
    EXPECT_TRUE(WaitIdle() && LensShown());
}

TEST_F(Hotkey, RightHandModifiersAreReleasedWhenTheHotkeyFires) {
    // While the keys are still down, the focused window sees the modifier released (window
    // messages name Alt and Ctrl without their side) and the system holds no modifier any more.
    struct Case {
        const char* name;
        int listPosition;
        WORD key;
        bool extended;
        WORD seenReleased;
    };
    const Case cases[] = {
        {"R-Win", 1, VK_RWIN, false, VK_RWIN},
        {"Alt-Gr", 3, VK_RMENU, true, VK_MENU},
        {"R-Ctrl", 6, VK_RCONTROL, true, VK_CONTROL},
    };
    const WORD modifiers[] = {VK_LWIN, VK_RWIN, VK_LMENU, VK_RMENU, VK_MENU, VK_LCONTROL, VK_RCONTROL, VK_CONTROL};
    Start();
    ASSERT_TRUE(LensWorks());
    bool shown = false;
    for (const Case& c : cases) {
        ChooseHotkey(c.listPosition, 50);  // the modifier with ESC
        m_keys.Clear();
        if (c.extended)
            KeyDownExtended(c.key);
        else
            KeyDown(c.key);
        EXPECT_TRUE(WaitFor([&] { return KeyHeld(c.key); }, 15s)) << c.name;
        EXPECT_TRUE(WaitFor([&] { return m_keys.Downs(c.seenReleased) >= 1; }, 5s)) << c.name;
        KeyDown(VK_ESCAPE);
        EXPECT_TRUE(WaitFor(
            [&] {
                for (WORD key : modifiers)
                    if (KeyHeld(key)) return false;
                return m_keys.Ups(c.seenReleased) >= 1;
            },
            5s))
            << c.name;
        for (WORD key : modifiers) EXPECT_FALSE(KeyHeld(key)) << c.name << " key " << key;
        KeyUp(VK_ESCAPE);
        if (c.extended)
            KeyUpExtended(c.key);
        else
            KeyUp(c.key);
        ASSERT_TRUE(m_keys.Sync()) << c.name;
        EXPECT_EQ(m_keys.Downs(VK_ESCAPE), 0) << c.name;  // swallowed
        shown = !shown;
        EXPECT_TRUE(LensBecomes(shown)) << c.name;
    }
}

TEST_F(Hotkey, DisabledNeverFires) {
    Start();
    ASSERT_TRUE(LensWorks());
    ChooseHotkey(7, 50);  // Disabled, ESC
    for (WORD modifier : {VK_LWIN, VK_RWIN, VK_LCONTROL}) {
        m_keys.Clear();
        Hold(modifier);
        KeyDown(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ESCAPE) == 1; }, 5s)) << modifier;
        EXPECT_TRUE(KeyHeld(modifier)) << modifier;
        KeyUp(VK_ESCAPE);
        KeyUp(modifier);
        ASSERT_TRUE(m_keys.Sync()) << modifier;
        EXPECT_TRUE(WaitIdle() && !LensShown()) << modifier;
    }
}

TEST_F(Hotkey, StoredHotkeyIsLoadedAtStart) {
    WriteSetting(L"hk_new", L"Disabled+ESC");
    Start();
    ASSERT_TRUE(SettingsWork());
    m_keys.Clear();
    Hold(VK_LWIN);
    KeyDown(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ESCAPE) == 1; }, 5s));
    EXPECT_TRUE(KeyHeld(VK_LWIN));
    KeyUp(VK_ESCAPE);
    KeyUp(VK_LWIN);
    ASSERT_TRUE(m_keys.Sync());
    EXPECT_TRUE(WaitIdle() && !LensShown());
}

TEST_F(Hotkey, LeftWindowsKeypadPlusZoomsInAndTheKeyGoesOn) {
    WriteSetting(L"zoom", L"2.0");
    Start();
    ASSERT_TRUE(LensWorks());
    ASSERT_TRUE(SettingsWork());
    // Showing the lens gives it the focus: show it first and give the focus back to the test's
    // window, which then should see the key.
    PostCommand(m_main, kShowHide);
    ASSERT_TRUE(LensBecomes(true));
    ASSERT_TRUE(m_keys.Sync());
    const std::wstring zoomBefore = ReadIni(m_ini, L"Program", L"zoom");

    m_keys.Clear();
    Hold(VK_LWIN);
    KeyDown(VK_ADD);
    EXPECT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ADD) == 1; }, 5s));
    EXPECT_TRUE(WaitFor([] { return !KeyHeld(VK_LWIN); }, 5s));
    KeyUp(VK_ADD);
    KeyUp(VK_LWIN);
    ASSERT_TRUE(m_keys.Sync());
    EXPECT_TRUE(LensShown());
    EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") == L"3.000000"; }, 5s))
        << "zoom was " << std::string(zoomBefore.begin(), zoomBefore.end());
}

// Left Windows + the main keyboard's plus and minus, for keyboards without a keypad, as + and - of
// the keypad: while another program's window has the keyboard, plus shows the hidden lens and
// zooms one step, and each press takes one step (the lens, which takes the keyboard as it
// appears, does not take a second one); with the lens shown the key still goes on to the window.
TEST_F(Hotkey, LeftWindowsMainKeyboardPlusAndMinusZoomFromAnotherProgram) {
    WriteSetting(L"zoom", L"2.0");
    Start();
    ASSERT_TRUE(LensWorks());
    ASSERT_TRUE(SettingsWork());
    const struct {
        WORD key;
        const wchar_t* zoom;  // after the press
        bool shownBefore;
    } rows[] = {
        {VK_OEM_PLUS, L"3.000000", false},
        {VK_OEM_PLUS, L"4.000000", true},
        {VK_OEM_MINUS, L"3.000000", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_EQ(LensShown(), rows[i].shownBefore) << "row " << i;
        ASSERT_TRUE(m_keys.Sync()) << "row " << i;
        m_keys.Clear();
        Hold(VK_LWIN);
        KeyDown(rows[i].key);
        EXPECT_TRUE(WaitFor([] { return !KeyHeld(VK_LWIN); }, 5s)) << "row " << i;
        KeyUp(rows[i].key);
        KeyUp(VK_LWIN);
        EXPECT_TRUE(LensBecomes(true)) << "row " << i;
        ASSERT_TRUE(m_keys.Sync()) << "row " << i;
        if (rows[i].shownBefore) EXPECT_EQ(m_keys.Downs(rows[i].key), 1) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") == rows[i].zoom; }, 5s))
            << "row " << i << ": zoom " << Narrow(ReadIni(m_ini, L"Program", L"zoom"));
    }
}

// Ctrl + Alt + the wheel zooms the shown lens while another program's window has the keyboard and
// lies under the pointer, and that window does not get the wheel; without both keys the wheel goes
// on to it, and while the lens is hidden Ctrl + Alt + the wheel is the window's too (the mouse hook
// is in place only while the lens is shown). The lens lets the mouse through (mode 2), so that
// the wheel would reach the window below it.
TEST_F(Hotkey, CtrlAltWheelZoomsTheShownLensAndTakesTheWheel) {
    WriteSetting(L"zoom", L"2.0");
    WriteSetting(L"zoom_mode", L"2");
    const RECT window = WindowRect(m_keys.Handle());
    MovePointer((window.left + window.right) / 2, (window.top + window.bottom) / 2 + 10);
    Start();
    ASSERT_TRUE(LensWorks());
    ASSERT_TRUE(SettingsWork());
    const struct {
        bool shown;
        std::initializer_list<WORD> held;
        int delta;
        const wchar_t* zoom;  // after the turn
        int wheelsToWindow;
    } rows[] = {
        {false, {VK_LCONTROL, VK_LMENU}, 120, L"2.000000", 1},
        {true, {VK_LCONTROL, VK_LMENU}, 120, L"3.000000", 0},
        {true, {VK_LCONTROL, VK_LMENU}, 120, L"4.000000", 0},
        {true, {VK_LCONTROL, VK_LMENU}, -120, L"3.000000", 0},
        {true, {}, 120, L"3.000000", 1},
        {true, {VK_LCONTROL}, -120, L"3.000000", 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (LensShown() != rows[i].shown) {
            PostCommand(m_main, kShowHide);
            ASSERT_TRUE(LensBecomes(rows[i].shown)) << "row " << i;
        }
        ASSERT_TRUE(m_keys.Sync()) << "row " << i;
        m_keys.Clear();
        for (WORD key : rows[i].held) Hold(key);
        Wheel(rows[i].delta);
        for (WORD key : rows[i].held) KeyUp(key);
        ASSERT_TRUE(m_keys.Sync()) << "row " << i;
        ASSERT_TRUE(WaitIdle()) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") == rows[i].zoom; }, 5s))
            << "row " << i << ": zoom " << Narrow(ReadIni(m_ini, L"Program", L"zoom"));
        EXPECT_TRUE(WaitFor([&] { return m_keys.Wheels() == rows[i].wheelsToWindow; }, 2s))
            << "row " << i << ": the window got " << m_keys.Wheels() << " wheel messages";
        EXPECT_EQ(LensShown(), rows[i].shown) << "row " << i;
    }
}

}  // namespace
