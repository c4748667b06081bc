// The notification-area icon of the real program: present while it runs, one only, back after the
// shell lost it, gone after exit; its presses reach the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

constexpr UINT kIconId = 107;
constexpr UINT kTrayCallback = 32868;

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"tray");
        ASSERT_FALSE(m_folder.empty());
        m_args = L"-bg \"ini_path=" + m_folder + L"\\optivane.ini\"";
        m_iconsBefore = CountTrayIconWindows();
        m_tipsBefore = OurTips();
        ASSERT_TRUE(m_app.Start(ProgramPath(), m_args));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        m_lens = WaitForWindow(L"RealTimeMagnifier1", m_app.Id(), 10s);
        ASSERT_NE(m_lens, nullptr);
        ASSERT_TRUE(WaitFor([&] { return TrayIconPresent(m_main, kIconId); }, 10s));
    }
    void TearDown() override {
        if (m_app.Running()) {
            PostCommand(m_main, 105);
            m_app.WaitExit(10s);
        }
        RemoveTree(m_folder);
    }
    // Every message posted to the main window before this call has been handled after it.
    void Sync() const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    }

    std::wstring m_folder;
    std::wstring m_args;
    // The icons with the program's tip (a test before may have left one of its own).
    static long OurTips() {
        const std::vector<std::wstring> tips = TrayIconTips();
        return static_cast<long>(std::count(tips.begin(), tips.end(), L"Optivane"));
    }

    int m_iconsBefore = 0;
    long m_tipsBefore = 0;
    Process m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
};

TEST_F(Tray, OneIconWithId107WhileRunningAndNoneAfterExit) {
    EXPECT_FALSE(TrayIconPresent(m_main, kIconId + 1));
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
    EXPECT_EQ(OurTips(), m_tipsBefore + 1);

    // A second start makes the running copy remove and re-add its icon: still exactly one.
    Process second;
    ASSERT_TRUE(second.Start(ProgramPath(), m_args));
    EXPECT_EQ(second.WaitExit(10s), 45054);
    Sync();
    EXPECT_TRUE(TrayIconPresent(m_main, kIconId));
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
    EXPECT_EQ(OurTips(), m_tipsBefore + 1);

    PostCommand(m_main, 105);
    EXPECT_EQ(m_app.WaitExit(10s), 0);
    EXPECT_FALSE(TrayIconPresent(m_main, kIconId));
    EXPECT_TRUE(WaitFor([&] { return CountTrayIconWindows() == m_iconsBefore; }, 5s));
}

// The watcher probes every 5 seconds and adds the icon again when the shell has lost it.
TEST_F(Tray, WatcherAddsTheIconAgainAfterTheShellLostIt) {
    ASSERT_TRUE(DeleteTrayIcon(m_main, kIconId));
    ASSERT_FALSE(TrayIconPresent(m_main, kIconId));
    EXPECT_TRUE(WaitFor([&] { return TrayIconPresent(m_main, kIconId); }, 20s, 50ms));
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
}

// A restarted shell announces itself with "TaskbarCreated": the icon is back before the main window
// answers, without waiting for the watcher.
TEST_F(Tray, TaskbarCreatedAddsTheIconAtOnce) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(DeleteTrayIcon(m_main, kIconId)) << "round " << round;
        DWORD_PTR ignored = 0;
        ASSERT_NE(SendMessageTimeoutW(m_main, taskbarCreated, 0, 0, SMTO_BLOCK, 10000, &ignored), 0u);
        EXPECT_TRUE(TrayIconPresent(m_main, kIconId)) << "round " << round;
    }
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
    // The watcher goes on after the refresh.
    ASSERT_TRUE(DeleteTrayIcon(m_main, kIconId));
    EXPECT_TRUE(WaitFor([&] { return TrayIconPresent(m_main, kIconId); }, 20s, 50ms));
}

// A left press toggles the lens; releases, double clicks, moves and other buttons do nothing.
TEST_F(Tray, LeftPressTogglesTheLensOtherEventsDoNothing) {
    ASSERT_FALSE(IsVisible(m_lens));
    PostMessageW(m_main, kTrayCallback, kIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 5s));
    const LPARAM others[] = {WM_MOUSEMOVE,     WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONUP,
                             WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP,     0};
    for (LPARAM event : others) {
        PostMessageW(m_main, kTrayCallback, kIconId, event);
        Sync();
        Sync();
        EXPECT_TRUE(IsVisible(m_lens)) << "event " << event;
    }
    PostMessageW(m_main, kTrayCallback, kIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(m_lens); }, 5s));
    for (LPARAM event : others) {
        PostMessageW(m_main, kTrayCallback, kIconId, event);
        Sync();
        Sync();
        EXPECT_FALSE(IsVisible(m_lens)) << "event " << event;
    }
}

// The key T in the help screen hides it into the notification area; the program runs on, and the
// lens's own T (saving the lens picture) does not follow with its Save dialog.
TEST_F(Tray, KeyTHidesTheHelpScreen) {
    PostCommand(m_main, 32776);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_main); }, 5s));
    SetForegroundWindow(m_main);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == m_main; }, 5s));
    // The help screen reads its keys by their physical state: T is held until the window is hidden.
    // Under Wine it may read a held key as up until it has had the keyboard focus back from a window
    // of its own; it then takes T for a lens key and asks where to save the lens picture. That dialog
    // is cancelled, which gives the focus back, and the press made again.
    DialogGuard closed(m_app.Id());  // the Save dialog of a T taken for a lens key
    bool hidden = false;
    for (int attempt = 0; attempt < 5 && !hidden; ++attempt) {
        Sync();
        Sync();
        KeyDown('T');
        WaitFor([&] { return !IsVisible(m_main) || FindWindowOf(L"#32770", m_app.Id()); }, 4s);
        hidden = !IsVisible(m_main);
        KeyUp('T');
        if (HWND dialog = hidden ? nullptr : FindWindowOf(L"#32770", m_app.Id())) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            WaitFor([&] { return !IsWindow(dialog); }, 5s);
            SetForegroundWindow(m_main);
            WaitFor([&] { return GetForegroundWindow() == m_main; }, 5s);
        }
    }
    EXPECT_TRUE(hidden);
    Sync();
    EXPECT_EQ(FindWindowOf(L"#32770", m_app.Id()), nullptr);
    EXPECT_FALSE(IsIconic(m_main));
    EXPECT_TRUE(m_app.Running());
    EXPECT_TRUE(TrayIconPresent(m_main, kIconId));
}

// The key H in the help screen opens the hotkey dialog once: closed, it does not come back for the
// lens's own H, which opens the same dialog.
TEST_F(Tray, KeyHOpensTheHotkeyDialogOnce) {
    DialogGuard closed(m_app.Id());
    PostCommand(m_main, 32776);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_main); }, 5s));
    SetForegroundWindow(m_main);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == m_main; }, 5s));
    // Under Wine the help screen reads a held key as up until it has had the keyboard focus back
    // from a window of its own: the hotkey dialog is opened by its command and cancelled first.
    // Then E, which the help screen takes for English and saves at once, shows that held keys are
    // read as held.
    PostCommand(m_main, 32777);
    HWND first = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (first = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(first); }, 10s));
    PostMessageW(first, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(first); }, 10s));
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == m_main; }, 5s));
    Sync();
    KeyDown('E');
    const bool seen = WaitFor([&] { return ReadIni(m_folder + L"\\optivane.ini", L"Program", L"lng") == L"1"; }, 5s);
    KeyUp('E');
    ASSERT_TRUE(seen);
    KeyDown('H');
    HWND dialog = nullptr;
    const bool opened =
        WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s);
    KeyUp('H');
    ASSERT_TRUE(opened);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10s));
    Sync();
    EXPECT_EQ(FindWindowOf(L"#32770", m_app.Id()), nullptr);
    EXPECT_TRUE(m_app.Running());
}

}  // namespace
