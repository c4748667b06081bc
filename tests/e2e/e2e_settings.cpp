// The settings file and the autostart value as the real program leaves them.
#include <gtest/gtest.h>

#include <algorithm>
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
    const Lines expected = {L"TestIni=eeee",
                            L"cx=600",
                            L"cy=150",
                            L"zoom=2.000000",
                            L"zoom_mode=0",
                            L"full_screen=0",
                            L"window_border=1",
                            L"close_by_mouse_down=1",
                            L"always_hide_by_esc=0",
                            L"follow=0",
                            L"smoothing=0",
                            L"color_filter=0",
                            L"shape=0",
                            L"crosshair=0",
                            L"pointer=0",
                            L"full_screen_monitor=0",
                            L"keep_on_screen=0",
                            L"docked=0"};
    RunningProgram app;
    Start(app);
    // The creation of the lens already writes its settings, long before the program ends.
    EXPECT_TRUE(WaitFor([&] { return ReadIniSection(m_ini, L"Program") == expected; }, 10s));
    EXPECT_TRUE(app.Running());
    Exit(app);

    EXPECT_EQ(ReadIniSection(m_ini, L"Program"), expected);
    EXPECT_EQ(ReadIniSection(m_ini, L"Profil-1"), Lines{});
}

// The start-up writes of a command-line file (the write test, then "TestIni" = "eeee") leave it
// with exactly these bytes while the program runs with its lens shown, and after its exit.
TEST_F(Settings, AStartWithTheLensShownLeavesTheFileWithTheseBytes) {
    const std::string lensKeys =
        "zoom=2.000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\n"
        "always_hide_by_esc=0\r\nfollow=0\r\nsmoothing=0\r\ncolor_filter=0\r\nshape=0\r\ncrosshair=0\r\npointer=0\r\n"
        "full_screen_monitor=0\r\nkeep_on_screen=0\r\ndocked=0\r\n";
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        // Set up by hand and used before: nothing changes, not even the test key's place.
        {"; by hand\r\n[Program]\r\nTestIni=eeee\r\ncx=640\r\ncy=200\r\n" + lensKeys + "[Profil-1]\r\ncx=700\r\n",
         "; by hand\r\n[Program]\r\nTestIni=eeee\r\ncx=640\r\ncy=200\r\n" + lensKeys + "[Profil-1]\r\ncx=700\r\n"},
        // Without the test key: the write test adds it after the keys there, the lens keys follow it.
        {"[Program]\r\ncx=640\r\n", "[Program]\r\ncx=640\r\nTestIni=eeee\r\ncy=150\r\n" + lensKeys},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(WriteFileBytes(m_ini, cases[i].before)) << "row " << i;
        RunningProgram app;
        ASSERT_TRUE(app.Start(m_ini, L"")) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(app.Lens()) && ReadFileBytes(m_ini) == cases[i].after; }, 10s))
            << "row " << i << ": " << ReadFileBytes(m_ini);
        EXPECT_TRUE(app.Running()) << "row " << i;
        Exit(app);
        EXPECT_EQ(ReadFileBytes(m_ini), cases[i].after) << "row " << i;
    }
}

TEST_F(Settings, ARestartWithProfile3KeepsSectionProgramAsItWas) {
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

    for (int start = 0; start < 2; ++start) {
        RunningProgram app;
        Start(app);
        Exit(app);
        EXPECT_EQ(ReadIniSection(m_ini, L"Program"), programBefore) << "start " << start;
        const Lines expected = {L"cx=900",      L"cy=300",        L"zoom=5.000000",         L"always_hide_by_esc=2",
                                L"zoom_mode=0", L"full_screen=0", L"window_border=1",       L"close_by_mouse_down=1",
                                L"follow=0",    L"smoothing=0",   L"color_filter=0",        L"shape=0",
                                L"crosshair=0", L"pointer=0",     L"full_screen_monitor=0", L"keep_on_screen=0",
                                L"docked=0"};
        EXPECT_EQ(ReadIniSection(m_ini, L"Profil-3"), expected) << "start " << start;
    }
}

// The settings file on a small file system that the test fills: what the program cannot write whole
// it does not write at all, and what it could not write it writes with the next save that has room.
class SettingsOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        m_volume = PreparedFolder("OPTIVANE_SETTINGS_VOLUME");
        ULARGE_INTEGER total{};
        if (m_volume.empty() || !GetDiskFreeSpaceExW(m_volume.c_str(), nullptr, &total, nullptr) ||
            total.QuadPart > 131072)
            GTEST_SKIP() << "no small file system prepared";
        Empty();
        m_ini = m_volume + L"\\settings.ini";
        m_user = HandKeptSettingsFile();
        ASSERT_TRUE(WriteFileBytes(m_ini, m_user));
    }
    void TearDown() override {
        if (!m_volume.empty()) Empty();
    }
    void Empty() {
        for (const std::wstring& name : FolderEntries(m_volume)) DeleteFileW((m_volume + L"\\" + name).c_str());
    }
    // The volume holds the settings file and what the test put there, nothing of a write that failed.
    std::vector<std::wstring> Entries() {
        std::vector<std::wstring> names = FolderEntries(m_volume);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring m_volume;
    std::wstring m_ini;
    std::string m_user;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? "<" + from + " not found>" : text.replace(at, from.size(), to);
}

TEST_F(SettingsOnAFullDisk, TheStartUpWriteTestFailsAndLeavesTheFileAsItWas) {
    // The file the program falls back to is the user's application-data file: kept as it was.
    KeptFile fallback(AppDataSettingsFile());
    VolumeFiller filler(m_volume);
    ASSERT_TRUE(filler.Full());
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), L"-bg \"ini_path=" + m_ini + L"\""));
    DialogGuard closed(app.Id());
    HWND box = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] {
            box = FindWindowOf(L"#32770", app.Id());
            return box && WindowTitle(box) == L"ini Error";
        },
        10s));
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
    EXPECT_NE(main, nullptr);
    if (main) PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);

    EXPECT_TRUE(ReadFileBytes(m_ini) == m_user) << "the file holds " << ReadFileBytes(m_ini).size() << " bytes";
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"filler.bin", L"settings.ini"}));
}

TEST_F(SettingsOnAFullDisk, ALensKeyLeavesTheFileAsItWasAndTheNextSaveWithRoomWritesItsValue) {
    MovePointer(500, 350);
    RunningProgram app;
    ASSERT_TRUE(app.Start(m_ini, L""));
    HWND lens = app.Lens();
    ASSERT_TRUE(WaitFor([&] { return IsVisible(lens); }, 10s));
    // A start that changes no value leaves the file as it was: nothing is rewritten.
    EXPECT_TRUE(ReadFileBytes(m_ini) == m_user);

    SetForegroundWindow(lens);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == lens; }, 5s));
    const int width = WindowRect(lens).right - WindowRect(lens).left;
    auto narrower = [&](int by) { return WindowRect(lens).right - WindowRect(lens).left == width - by; };
    {
        VolumeFiller filler(m_volume);
        ASSERT_TRUE(filler.Full());
        // Zoom 4, then a lens 20 pixels narrower: both save at once, and neither finds room.
        PressKeys({'4'});
        PressKeys({VK_LEFT});
        ASSERT_TRUE(WaitFor([&] { return narrower(20); }, 10s));
        EXPECT_TRUE(ReadFileBytes(m_ini) == m_user) << "the file holds " << ReadFileBytes(m_ini).size() << " bytes";
        EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"filler.bin", L"settings.ini"}));
    }
    // With room the next save writes every value the lens holds, the zoom of the key before too.
    PressKeys({VK_LEFT});
    EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"cx") == L"560"; }, 10s));
    const std::string expected = Replaced(Replaced(m_user, "cx=600", "cx=560"), "zoom=2.000000", "zoom=4.000000");
    EXPECT_TRUE(ReadFileBytes(m_ini) == expected) << "the file holds " << ReadFileBytes(m_ini).size() << " bytes";
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"settings.ini"});
    EXPECT_EQ(app.Exit(), 0);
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
