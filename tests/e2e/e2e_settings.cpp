// The settings file and the autostart value as the real program leaves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

// Runs the program on a settings file in a fresh folder and compares what it leaves there, and in
// the user's Run key, with the exact text expected. A test creates a RunningProgram and passes it
// to Start, which also records the main window that the later menu commands are posted to.
// Anything the program should find at start-up must be in place before that call. The autostart
// tests build on the same fixture and clear the registry value around each test.
const wchar_t* kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

using Lines = std::vector<std::wstring>;

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"settings");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
    }
    void TearDown() override { RemoveTree(m_folder); }

    // Starts the program in the background on the test's own settings file.
    void Start(RunningProgram& app) {
        ASSERT_TRUE(app.Start(m_ini));
        m_main = app.Main();
    }
    void Exit(RunningProgram& app) { EXPECT_EQ(app.Exit(), 0); }

    std::wstring m_folder;
    std::wstring m_ini;
    HWND m_main = nullptr;
};

TEST_F(Settings, AFirstStartWritesTheTestKeyAndTheLensDefaults) {
    // The lists are compared as vectors, so the order of the keys counts as well as their values.
    const Lines expected = {L"TestIni=eeee",         L"cx=600",        L"cy=150",          L"zoom=2.000000",
                            L"zoom_mode=0",          L"full_screen=0", L"window_border=1", L"close_by_mouse_down=1",
                            L"always_hide_by_esc=0", L"follow=0"};
    RunningProgram app;
    Start(app);
    // The creation of the lens already writes its settings, long before the program ends.
    EXPECT_TRUE(WaitFor([&] { return ReadIniSection(m_ini, L"Program") == expected; }, 10s));
    EXPECT_TRUE(app.Running());
    Exit(app);

    EXPECT_EQ(ReadIniSection(m_ini, L"Program"), expected);
    // The starting profile is kept in section Program alone; a section of its own for profile 1
    // would show up here as lines.
    EXPECT_EQ(ReadIniSection(m_ini, L"Profil-1"), Lines{});
}

TEST_F(Settings, ARestartWithProfile3KeepsSectionProgramAsItWas) {
    // Section Program selects profile 3 and has no follow key, so a key added to it by the program
    // would show as well as a changed value.
    std::string program =
        "[Program]\r\nTestIni=eeee\r\nm_profil=3\r\ncx=640\r\ncy=200\r\nzoom=2.000000\r\nzoom_mode=0\r\n"
        "full_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\nalways_hide_by_esc=0\r\n";
    std::string profile3 = "[Profil-3]\r\ncx=900\r\ncy=300\r\nzoom=5.000000\r\nalways_hide_by_esc=2\r\n";
    {
        HANDLE file = CreateFileW(m_ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        std::string bytes = program + profile3;
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    Lines programBefore = ReadIniSection(m_ini, L"Program");

    // The second round starts from the file the first one left, so keys that were repeated or
    // moved by a save would show.
    for (int start = 0; start < 2; ++start) {
        RunningProgram app;
        Start(app);
        Exit(app);
        EXPECT_EQ(ReadIniSection(m_ini, L"Program"), programBefore) << "start " << start;
        // The four keys already in the section keep their places, and the five it lacked come
        // after them: cx stays 900, not the 640 of section Program.
        const Lines expected = {L"cx=900",      L"cy=300",        L"zoom=5.000000",   L"always_hide_by_esc=2",
                                L"zoom_mode=0", L"full_screen=0", L"window_border=1", L"close_by_mouse_down=1",
                                L"follow=0"};
        EXPECT_EQ(ReadIniSection(m_ini, L"Profil-3"), expected) << "start " << start;
    }
}

// The real value name of the program: the tests run in a Wine prefix of their own.
class Autostart : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        HKEY key = nullptr;
        // Creates the key if it does not exist yet and opens it otherwise, so the tests that
        // follow can count on it.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane");
    }
    void TearDown() override {
        // The value outlives the program, so it has to be removed here or it would stay in the
        // registry after the test.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane");
        Settings::TearDown();
    }
    bool RunValue(std::wstring& text) { return ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", text); }
};

TEST_F(Autostart, TheMenuCommandWritesAndRemovesTheRunValue) {
    const std::wstring expected = L"\"" + ProgramPath() + L"\" -bg";
    RunningProgram app;
    Start(app);
    std::wstring text;
    EXPECT_FALSE(RunValue(text));

    // The same command switches the value on and off, so each press waits for its effect before
    // the next is posted.
    PostCommand(m_main, 32778);
    EXPECT_TRUE(WaitFor([&] { return RunValue(text); }, 10s));
    EXPECT_EQ(text, expected);

    PostCommand(m_main, 32778);
    EXPECT_TRUE(WaitFor([&] { return !RunValue(text); }, 10s));

    // The third press leaves the value present, which gives the check after the exit something to
    // find.
    PostCommand(m_main, 32778);
    EXPECT_TRUE(WaitFor([&] { return RunValue(text); }, 10s));
    Exit(app);
    // The program never removes the value at exit.
    EXPECT_TRUE(RunValue(text));
}

TEST_F(Autostart, AStartMovesAValueOfAnOlderLocationToTheProgram) {
    const std::wstring old = L"\"C:\\Old Place\\Optivane.exe\" -bg";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane", REG_SZ, old.c_str(),
                              static_cast<DWORD>(old.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RunningProgram app;
    Start(app);
    std::wstring text;
    // Read without waiting: the value must already be rewritten when Start returns.
    ASSERT_TRUE(RunValue(text));
    EXPECT_EQ(text, L"\"" + ProgramPath() + L"\" -bg");

    // The flag was set by the probe: the command now removes the value.
    PostCommand(m_main, 32778);
    EXPECT_TRUE(WaitFor([&] { return !RunValue(text); }, 10s));
    Exit(app);
}

}  // namespace
