// Start-up and the single-instance protocol of the real program.
#include <gtest/gtest.h>

#include "driver.h"

using namespace e2e;

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"startup");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
    }
    void TearDown() override { RemoveTree(m_folder); }

    std::wstring Args(const std::wstring& extra = L"") const {
        std::wstring args = L"\"ini_path=" + m_ini + L"\"";
        return extra.empty() ? args : extra + L" " + args;
    }

    std::wstring m_folder;
    std::wstring m_ini;
};

// The main window counts the InstanceMessage notices it sees through the window list of the test:
// each notice re-adds the tray icon and posts the show/hide command, so the lens flips visibility.
TEST_F(Startup, HiddenMainWindowWithTitleAndCommand105EndsWithZero) {
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), Args(L"-bg")));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowTitle(main), L"Optivane 5.88.1");
    EXPECT_FALSE(IsVisible(main));

    PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
}

TEST_F(Startup, SecondStartEndsWith45054AndLeavesTheFirstRunning) {
    Process first;
    ASSERT_TRUE(first.Start(ProgramPath(), Args(L"-bg")));
    HWND main = WaitForWindow(L"Optivane", first.Id(), 10s);
    ASSERT_NE(main, nullptr);

    // The second copy is given a settings file of its own, so that any write of it would show.
    std::wstring secondIni = m_folder + L"\\second.ini";
    Process second;
    ASSERT_TRUE(second.Start(ProgramPath(), L"\"ini_path=" + secondIni + L"\""));
    EXPECT_EQ(second.WaitExit(10s), 45054);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(CountWindows(L"Optivane"), 1);
    // The running copy got the notice: its hidden lens is shown, and the next second start hides it.
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", first.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s));
    Process third;
    ASSERT_TRUE(third.Start(ProgramPath(), L"\"ini_path=" + secondIni + L"\""));
    EXPECT_EQ(third.WaitExit(10s), 45054);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(lens); }, 5s));
    // Nothing of the second copy wrote the settings file.
    EXPECT_EQ(GetFileAttributesW(secondIni.c_str()), INVALID_FILE_ATTRIBUTES);

    PostCommand(main, 105);
    EXPECT_EQ(first.WaitExit(10s), 0);
}

TEST_F(Startup, RunningCopyAnswersTheInstanceMessage) {
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), Args(L"-bg")));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
    ASSERT_NE(main, nullptr);
    UINT instanceMessage = RegisterWindowMessageW(L"Optivane");
    DWORD_PTR result = 123;
    ASSERT_NE(SendMessageTimeoutW(main, instanceMessage, 0, 0, SMTO_BLOCK, 5000, &result), 0);
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(app.Running());
    PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
}

TEST_F(Startup, AltF4OnTheMainWindowDoesNotCloseIt) {
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), Args(L"-bg")));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
    ASSERT_NE(main, nullptr);
    PostCommand(main, 32776);  // the help screen: shown and focused
    ASSERT_TRUE(WaitFor([&] { return IsVisible(main); }, 5s));
    SetForegroundWindow(main);
    WaitFor([&] { return GetForegroundWindow() == main; }, 2s);
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    ASSERT_FALSE(IsVisible(lens));
    PressKeys({VK_MENU, VK_F4});
    // Alt+F4 is the show/hide accelerator: the lens appears and the main window stays.
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(IsWindow(main));
    SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(main); }, 5s));
    PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
}

// The settings are written once more when the message loop ends: a value changed in the file
// behind the program's back is replaced by the program's own on exit.
TEST_F(Startup, ExitSavesTheSettingsAfterTheLoop) {
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), Args(L"-bg")));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"cx") == L"600"; }, 5s));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"cx", L"444", m_ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"zoom", L"7.000000", m_ini.c_str()));
    PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"cx"), L"600");
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"2.000000");
}

// "-bg" in any letter case and at any place: the tray only, no lens until it is asked for.
TEST_F(Startup, BackgroundOptionInAnyCase) {
    const wchar_t* rows[] = {L"-BG", L"-bg", L"x=1 -Bg", L"-bG y"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        DeleteFileW(m_ini.c_str());
        Process app;
        ASSERT_TRUE(app.Start(ProgramPath(), Args(rows[i]))) << "row " << i;
        HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
        HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s);
        ASSERT_TRUE(main && lens) << "row " << i;
        // Once the start-up messages are handled, a lens shown by itself would be visible.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        EXPECT_FALSE(IsVisible(lens)) << "row " << i;
        PostCommand(main, 32773);
        EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s)) << "row " << i;
        PostCommand(main, 105);
        EXPECT_EQ(app.WaitExit(10s), 0) << "row " << i;
    }
}

// Without "-bg" the lens is shown right after the start.
TEST_F(Startup, PlainStartShowsTheLens) {
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), Args()));
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s));
    PostCommand(WaitForWindow(L"Optivane", app.Id(), 1s), 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
}

}  // namespace
