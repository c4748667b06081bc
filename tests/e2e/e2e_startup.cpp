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

    std::wstring m_folder;
    std::wstring m_ini;
};

// The main window counts the InstanceMessage notices it sees through the window list of the test:
// each notice re-adds the tray icon and posts the show/hide command, so the lens flips visibility.
TEST_F(Startup, HiddenMainWindowWithTitleAndCommand105EndsWithZero) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    HWND main = app.Main();
    EXPECT_EQ(WindowTitle(main), L"Optivane " OPTIVANE_BUILD_VERSION);
    EXPECT_FALSE(IsVisible(main));

    EXPECT_EQ(app.Exit(), 0);
}

TEST_F(Startup, SecondStartEndsWith45054AndLeavesTheFirstRunning) {
    RunningProgram first;
    ASSERT_TRUE(first.Start(m_ini, L"-bg"));
    HWND main = first.Main();

    // The second copy is given a settings file of its own, so that any write of it would show.
    std::wstring secondIni = m_folder + L"\\second.ini";
    Process second;
    ASSERT_TRUE(second.Start(ProgramPath(), L"\"ini_path=" + secondIni + L"\""));
    EXPECT_EQ(second.WaitExit(10s), 45054);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(CountWindows(L"Optivane"), 1);
    // The running copy got the notice: its hidden lens is shown, and the next second start hides it.
    HWND lens = first.Lens();
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s));
    Process third;
    ASSERT_TRUE(third.Start(ProgramPath(), L"\"ini_path=" + secondIni + L"\""));
    EXPECT_EQ(third.WaitExit(10s), 45054);
    EXPECT_TRUE(WaitFor([&] { return !IsVisible(lens); }, 5s));
    // Nothing of the second copy wrote the settings file.
    EXPECT_EQ(GetFileAttributesW(secondIni.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(first.Exit(), 0);
}

TEST_F(Startup, RunningCopyAnswersTheInstanceMessage) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    HWND main = app.Main();
    UINT instanceMessage = RegisterWindowMessageW(L"Optivane");
    DWORD_PTR result = 123;
    ASSERT_NE(SendMessageTimeoutW(main, instanceMessage, 0, 0, SMTO_BLOCK, 5000, &result), 0);
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.Exit(), 0);
}

TEST_F(Startup, AltF4OnTheMainWindowDoesNotCloseIt) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    HWND main = app.Main();
    PostCommand(main, 32776);  // the help screen: shown and focused
    ASSERT_TRUE(WaitFor([&] { return IsVisible(main); }, 5s));
    SetForegroundWindow(main);
    WaitFor([&] { return GetForegroundWindow() == main; }, 2s);
    HWND lens = app.Lens();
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
    EXPECT_EQ(app.Exit(), 0);
}

// The settings are written once more when the message loop ends: a value changed in the file
// behind the program's back is replaced by the program's own on exit.
TEST_F(Startup, ExitSavesTheSettingsAfterTheLoop) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    HWND main = app.Main();
    ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"cx") == L"600"; }, 5s));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"cx", L"444", m_ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"zoom", L"7.000000", m_ini.c_str()));
    EXPECT_EQ(app.Exit(), 0);
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"cx"), L"600");
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"2.000000");
}

// The end of the session (log-off, shutdown, or the system closing the program for an installer):
// by the time the program has answered, its settings are saved as Exit saves them (a zoom the user
// chose replaces what was put into the file behind its back) and its tray icon is gone; then it
// ends with 0 and without a message box. An end that is called off leaves it running as it was.
TEST_F(Startup, TheEndOfTheSessionSavesTheSettingsAndEndsTheProgram) {
    const struct {
        const char* name;
        LPARAM why;          // lParam of both messages
        UINT end;            // WM_ENDSESSION or WM_CLOSE after the question
        WPARAM sessionEnds;  // wParam of WM_ENDSESSION
        bool ends;
    } rows[] = {
        {"log-off", static_cast<LPARAM>(ENDSESSION_LOGOFF), WM_ENDSESSION, TRUE, true},
        {"shutdown", 0, WM_ENDSESSION, TRUE, true},
        {"closed for an installer", ENDSESSION_CLOSEAPP, WM_ENDSESSION, TRUE, true},
        {"closed for an installer by WM_CLOSE", ENDSESSION_CLOSEAPP, WM_CLOSE, 0, true},
        {"end of the session called off", 0, WM_ENDSESSION, FALSE, false},
        {"closing for an installer called off", ENDSESSION_CLOSEAPP, WM_ENDSESSION, FALSE, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        DeleteFileW(m_ini.c_str());
        const int iconsBefore = CountTrayIconWindows();
        RunningProgram app;
        ASSERT_TRUE(app.Start(m_ini, L"-bg"));
        HWND main = app.Main();
        ASSERT_TRUE(WaitFor([&] { return TrayIconPresent(main, 107); }, 10s));
        app.Command(33102);  // one zoom step in, saved at once
        ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") == L"3.000000"; }, 5s));
        ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"zoom", L"7.000000", m_ini.c_str()));

        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, rows[i].why, SMTO_BLOCK, 5000, &answer));
        EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
        ASSERT_TRUE(SendMessageTimeoutW(main, rows[i].end, rows[i].sessionEnds,
                                        rows[i].end == WM_CLOSE ? 0 : rows[i].why, SMTO_BLOCK, 5000, &answer));
        if (rows[i].ends) {
            // Answered: from here on the system may end the process at any moment.
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"3.000000");
            EXPECT_EQ(CountTrayIconWindows(), iconsBefore);
            EXPECT_EQ(app.WaitExit(10s), 0);
            EXPECT_EQ(FindWindowOf(L"#32770", app.Id()), nullptr);
        } else {
            // A WM_CLOSE after the end was called off hides the help screen, as at any other time.
            ASSERT_TRUE(SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_BLOCK, 5000, &answer));
            EXPECT_TRUE(app.Running());
            EXPECT_TRUE(TrayIconPresent(main, 107));
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"7.000000");
            EXPECT_EQ(app.Exit(), 0);
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"zoom"), L"3.000000");
        }
    }
}

// "-bg" in any letter case and at any place: the tray only, no lens until it is asked for.
TEST_F(Startup, BackgroundOptionInAnyCase) {
    const wchar_t* rows[] = {L"-BG", L"-bg", L"x=1 -Bg", L"-bG y"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        DeleteFileW(m_ini.c_str());
        RunningProgram app;
        ASSERT_TRUE(app.Start(m_ini, rows[i])) << "row " << i;
        HWND main = app.Main();
        HWND lens = app.Lens();
        // Once the start-up messages are handled, a lens shown by itself would be visible.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        EXPECT_FALSE(IsVisible(lens)) << "row " << i;
        PostCommand(main, 32773);
        EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s)) << "row " << i;
        EXPECT_EQ(app.Exit(), 0) << "row " << i;
    }
}

// Without "-bg" the lens is shown right after the start.
TEST_F(Startup, PlainStartShowsTheLens) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L""));
    HWND lens = app.Lens();
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 5s));
    EXPECT_EQ(app.Exit(), 0);
}

// "-exit" ends the running copy as its Exit command does: its settings saved once more, its tray
// icon gone, exit code 0; the copy's lens is never shown, and the "-exit" start writes no settings.
TEST_F(Startup, ExitOptionEndsTheRunningCopyAsItsExitCommandDoes) {
    const int iconsBefore = CountTrayIconWindows();
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    HWND main = app.Main();
    HWND lens = app.Lens();
    ASSERT_TRUE(WaitFor([&] { return TrayIconPresent(main, 107); }, 10s));
    ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"cx") == L"600"; }, 5s));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"cx", L"444", m_ini.c_str()));

    const std::wstring ownIni = m_folder + L"\\exit.ini";
    Process exit;
    ASSERT_TRUE(exit.Start(ProgramPath(), L"-exit \"ini_path=" + ownIni + L"\""));
    EXPECT_EQ(exit.WaitExit(10s), 0);
    // It waited for the copy to end.
    EXPECT_FALSE(app.Running());
    EXPECT_EQ(app.WaitExit(1s), 0);
    EXPECT_FALSE(IsVisible(lens));
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"cx"), L"600") << "the running copy did not save on its way out";
    EXPECT_FALSE(TrayIconPresent(main, 107));
    EXPECT_TRUE(WaitFor([&] { return CountTrayIconWindows() == iconsBefore; }, 5s));
    EXPECT_EQ(GetFileAttributesW(ownIni.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CountWindows(L"Optivane"), 0);
}

// Without a running copy "-exit" ends with 0 at once, with no window and no settings file, in any
// letter case and beside other options.
TEST_F(Startup, ExitOptionWithoutARunningCopyEndsWithZeroAndWritesNothing) {
    const wchar_t* rows[] = {L"-exit", L"-EXIT", L"-bg -Exit"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Process exit;
        ASSERT_TRUE(exit.Start(ProgramPath(), std::wstring(rows[i]) + L" \"ini_path=" + m_ini + L"\"")) << "row " << i;
        EXPECT_EQ(exit.WaitExit(10s), 0) << "row " << i;
        EXPECT_EQ(GetFileAttributesW(m_ini.c_str()), INVALID_FILE_ATTRIBUTES) << "row " << i;
        EXPECT_EQ(FindWindowOf(L"Optivane", exit.Id()), nullptr) << "row " << i;
        EXPECT_EQ(FindWindowOf(L"RealTimeMagnifier1", exit.Id()), nullptr) << "row " << i;
    }
    // The mutex of the "-exit" start is gone with it: the next start is a first copy.
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    EXPECT_EQ(app.Exit(), 0);
}

// "-exit" returns only once the copy has ended: while the copy's thread is held, "-exit" goes on
// waiting (its wait is longer than the two seconds looked at here); let go, the copy ends first.
TEST_F(Startup, ExitOptionReturnsOnlyOnceTheCopyHasEnded) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    ASSERT_TRUE(WaitFor([&] { return TrayIconPresent(app.Main(), 107); }, 10s));
    const DWORD threadId = GetWindowThreadProcessId(app.Main(), nullptr);
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId);
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));

    Process exit;
    const bool started = exit.Start(ProgramPath(), L"-exit");
    const long whileHeld = started ? exit.WaitExit(2s) : 0;
    ResumeThread(thread);
    CloseHandle(thread);
    ASSERT_TRUE(started);
    EXPECT_EQ(whileHeld, -1) << "\"-exit\" returned while the copy still ran";
    EXPECT_EQ(exit.WaitExit(10s), 0);
    EXPECT_FALSE(app.Running()) << "\"-exit\" returned before the copy had ended";
    EXPECT_EQ(app.WaitExit(5s), 0);
}

// A copy that does not answer: "-exit" gives up after its wait and still ends with 0; the copy ends
// later, when it handles the request.
TEST_F(Startup, ExitOptionEndsWithZeroWhenTheCopyDoesNotEnd) {
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L"-bg"));
    const DWORD threadId = GetWindowThreadProcessId(app.Main(), nullptr);
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId);
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(SuspendThread(thread), static_cast<DWORD>(-1));

    Process exit;
    ASSERT_TRUE(exit.Start(ProgramPath(), L"-exit"));
    const long code = exit.WaitExit(30s);
    const bool stillRunning = app.Running();
    ResumeThread(thread);
    CloseHandle(thread);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(app.WaitExit(10s), 0) << "the copy did not end on the request it got";
}

}  // namespace
