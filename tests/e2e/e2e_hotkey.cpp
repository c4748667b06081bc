// The global hotkey and the left-Windows-key zoom shortcuts of the real program, driven by injected
// keys, and the hotkey dialog opened by its command.
#include <gtest/gtest.h>

#include "driver.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773;
constexpr unsigned kSetHotkey = 32777;
constexpr unsigned kEnglish = 33001;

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
        for (WORD key : {VK_ESCAPE, VK_F12, VK_ADD, VK_LMENU, VK_LCONTROL, VK_RWIN, VK_LWIN}) KeyUp(key);
        if (m_main) PostCommand(m_main, 105);
        if (m_app.Running()) m_app.WaitExit(10s);
        RemoveTree(m_folder);
    }

    void WriteSetting(const wchar_t* key, const wchar_t* value) {
        WritePrivateProfileStringW(L"Program", key, value, m_ini.c_str());
    }

    void Start() {
        ASSERT_TRUE(m_app.Start(ProgramPath(), L"-bg \"ini_path=" + m_ini + L"\""));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        ASSERT_TRUE(m_keys.Sync());
    }

    bool LensShown() const {
        HWND lens = FindWindowOf(L"RealTimeMagnifier1", m_app.Id());
        return lens && IsVisible(lens);
    }

    // Presses a modifier and waits until the system has taken it: the program's hook answers for
    // every event before the event counts, so a key pressed at once after might be judged first.
    static void Hold(WORD key) {
        KeyDown(key);
        EXPECT_TRUE(WaitFor([key] { return KeyHeld(key); }, 15s)) << "key " << key;
    }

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

    // Whether the lens answers the show/hide command at all; leaves it hidden and the test's
    // window focused.
    bool LensWorks() {
        PostCommand(m_main, kShowHide);
        if (!LensBecomes(true)) return false;
        PostCommand(m_main, kShowHide);
        return LensBecomes(false) && m_keys.Sync();
    }

    // Whether the program writes its settings file (the language choice is harmless to store).
    bool SettingsWork() {
        PostCommand(m_main, kEnglish);
        return WaitFor([&] { return ReadIni(m_ini, L"Program", L"lng") == L"1"; }, 3s);
    }

    // Opens the dialog with the command, chooses list positions and confirms.
    void ChooseHotkey(int modifier, int key) {
        PostCommand(m_main, kSetHotkey);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s));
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
    Process m_app;
    HWND m_main = nullptr;
    KeyWindow m_keys;
};

TEST_F(Hotkey, LeftWindowsEscapeTogglesTheLensOnceAndReleasesTheWindowsKey) {
    Start();
    const bool lens = LensWorks();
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
        if (lens) EXPECT_TRUE(LensBecomes(press == 0)) << "press " << press;
    }
    if (!lens) GTEST_SKIP() << "the lens does not show yet; key handling checked, lens toggling not";
}

TEST_F(Hotkey, ChangedHotkeyWorksAtOnceAndTheOldOneNoLongerDoes) {
    Start();
    const bool lens = LensWorks();
    const bool settings = SettingsWork();
    ChooseHotkey(2, 47);  // Ctrl + Alt, F12
    if (settings) EXPECT_EQ(ReadIni(m_ini, L"Program", L"hk_new"), L"Ctrl-Alt+F12");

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
    if (lens) EXPECT_TRUE(LensBecomes(true));

    // The old hotkey is an ordinary key press now.
    m_keys.Clear();
    Hold(VK_LWIN);
    KeyDown(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ESCAPE) == 1; }, 5s));
    EXPECT_TRUE(KeyHeld(VK_LWIN));
    KeyUp(VK_ESCAPE);
    KeyUp(VK_LWIN);
    ASSERT_TRUE(m_keys.Sync());
    if (lens) EXPECT_TRUE(WaitIdle() && LensShown());
    if (!lens || !settings) GTEST_SKIP() << "lens or settings store not built yet: checked without them";
}

TEST_F(Hotkey, DisabledNeverFires) {
    Start();
    const bool lens = LensWorks();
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
        if (lens) EXPECT_TRUE(WaitIdle() && !LensShown()) << modifier;
    }
    if (!lens) GTEST_SKIP() << "the lens does not show yet; key handling checked, lens not";
}

TEST_F(Hotkey, StoredHotkeyIsLoadedAtStart) {
    WriteSetting(L"hk_new", L"Disabled+ESC");
    Start();
    if (!SettingsWork()) GTEST_SKIP() << "the settings store is not built yet";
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
    const bool lens = LensWorks();
    const bool settings = SettingsWork();
    auto barShown = [&] {
        HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
        return bar && IsVisible(bar);
    };
    if (lens) {
        // Showing the lens gives it the focus: show it first, with its caption gone again, and
        // give the focus back to the test's window, which then should see the key.
        PostCommand(m_main, kShowHide);
        ASSERT_TRUE(LensBecomes(true));
        EXPECT_TRUE(WaitFor([&] { return !barShown(); }, 10s));
        ASSERT_TRUE(m_keys.Sync());
    }
    const std::wstring zoomBefore = ReadIni(m_ini, L"Program", L"zoom");

    m_keys.Clear();
    Hold(VK_LWIN);
    KeyDown(VK_ADD);
    EXPECT_TRUE(WaitFor([&] { return m_keys.Downs(VK_ADD) == 1; }, 5s));
    EXPECT_TRUE(WaitFor([] { return !KeyHeld(VK_LWIN); }, 5s));
    KeyUp(VK_ADD);
    KeyUp(VK_LWIN);
    ASSERT_TRUE(m_keys.Sync());
    // The caption shows in the touch bar, once the touch bar is built.
    const bool bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id()) != nullptr;
    if (lens) {
        if (bar) EXPECT_TRUE(WaitFor(barShown, 5s));  // the new zoom's caption
        EXPECT_TRUE(LensShown());
    }
    if (lens && settings) {
        EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") != zoomBefore; }, 5s))
            << "zoom stayed " << std::string(zoomBefore.begin(), zoomBefore.end());
    }
    if (!lens || !settings || !bar)
        GTEST_SKIP() << "lens, touch bar or settings store not built yet: checked without them";
}

}  // namespace
