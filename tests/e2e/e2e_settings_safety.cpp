// The settings file through ends of the program at any moment, files it cannot use, a folder that goes
// away while it runs, and a first start in the application-data folder: the real program, driven by keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

// A file as the program leaves it after a start: the user's own lines around every key of its own, so
// that a start on it writes nothing, and a last section whose last line shows that nothing was cut.
std::string FileWithZoom(int zoom) {
    return "; my own notes\r\n[Program]\r\nTestIni=eeee\r\ncx=600\r\ncy=150\r\nzoom=" + std::to_string(zoom) +
           ".000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\n"
           "always_hide_by_esc=0\r\nfollow=0\r\nsmoothing=0\r\ncolor_filter=0\r\nshape=0\r\ncrosshair=0\r\n"
           "pointer=0\r\nfull_screen_monitor=0\r\nkeep_on_screen=0\r\ndocked=0\r\n"
           "my_key=my value\r\n\r\n[My section]\r\na=1\r\nlast=1\r\n";
}

// The zoom of a whole file (FileWithZoom of 1 to 9), or 0.
int WholeFileZoom(const std::string& bytes) {
    for (int zoom = 1; zoom <= 9; ++zoom)
        if (bytes == FileWithZoom(zoom)) return zoom;
    return 0;
}

// Waits until the lens, shown, has the keyboard (it takes it when it appears; a late focus change of the
// display may take it away, and then it is given back as a click on it would).
bool LensTakesKeys(HWND lens) {
    auto hasKeyboard = [lens] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return IsVisible(lens) && GetForegroundWindow() == lens &&
               GetGUIThreadInfo(GetWindowThreadProcessId(lens, nullptr), &info) && info.hwndFocus == lens;
    };
    if (WaitFor(hasKeyboard, 5s)) return true;
    SetForegroundWindow(lens);
    return WaitFor(hasKeyboard, 5s);
}

class SettingsSafety : public ::testing::Test {
protected:
    void SetUp() override {
        m_appData = std::make_unique<KeptFile>(AppDataSettingsFile());
        m_folder = MakeTempFolder(L"settings-safety");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        m_tmp = m_ini + L".tmp";
    }
    void TearDown() override {
        SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(m_folder);
        m_appData.reset();
    }
    // The names in the folder other than the settings file and its one temporary file.
    std::vector<std::wstring> Strays() const {
        std::vector<std::wstring> strays;
        for (const std::wstring& name : FolderEntries(m_folder))
            if (name != L"optivane.ini" && name != L"optivane.ini.tmp") strays.push_back(name);
        return strays;
    }

    std::unique_ptr<KeptFile> m_appData;
    std::wstring m_folder, m_ini, m_tmp;
};

// Killed at random moments while zoom keys make it save, again and again: each time the file is there
// whole, with a zoom the keys gave, no file but its temporary one lies beside it, and the next start
// shows the lens with that zoom (a start that read no file would write the default zoom 2 back).
TEST_F(SettingsSafety, KillsWhileSavingLeaveTheFileWhole) {
    ASSERT_TRUE(WriteFileBytes(m_ini, FileWithZoom(3)));
    std::mt19937 random(7);
    int zoom = 3;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        RunningProgram app;
        MovePointer(420 + kill * 9, 310 + kill * 5);
        ASSERT_TRUE(app.Start(m_ini, L""));
        ASSERT_TRUE(LensTakesKeys(app.Lens()));
        EXPECT_EQ(WholeFileZoom(ReadFileBytes(m_ini)), zoom) << "the start kept the zoom";
        const auto deadline = std::chrono::steady_clock::now() + Millis(random() % 300);
        while (std::chrono::steady_clock::now() < deadline) PressKeys({'3', '4', '5', '6', '7', '8', '9'});
        TerminateProcess(app.Handle(), 1);
        ASSERT_NE(app.WaitExit(10s), -1);
        zoom = WholeFileZoom(ReadFileBytes(m_ini));
        ASSERT_NE(zoom, 0) << "the file is missing or not whole: " << ReadFileBytes(m_ini).size() << " bytes";
        EXPECT_TRUE(Strays().empty());
    }
}

// The program built with stops between the steps of a save (OptivaneSaveSteps), ended at each: the file
// is whole at every step, with the old text before the rename and the new one after it, and the next
// start of the program itself tidies the temporary file away and shows the lens with the file's zoom.
TEST_F(SettingsSafety, AnEndBetweenTheStepsOfASaveLeavesTheFileWhole) {
    const char* steps = std::getenv("OPTIVANE_SAVE_STEPS_EXE");
    ASSERT_NE(steps, nullptr);
    struct Row {
        const char* step;
        bool file;             // a file there before
        int zoomAfter;         // the zoom of the file after the end, 0 for none
        const char* tmpAfter;  // "none", "empty", "cut" (the first byte zero) or "whole"
    };
    const Row rows[] = {
        {"created", true, 3, "empty"}, {"written", true, 3, "cut"},  {"whole", true, 3, "whole"},
        {"replaced", true, 7, "none"}, {"whole", false, 0, "whole"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.step) + (row.file ? "" : ", a new file"));
        DeleteFileW(m_ini.c_str());
        if (row.file) ASSERT_TRUE(WriteFileBytes(m_ini, FileWithZoom(3)));
        // With a file, the save of zoom 7 stops; without one, the first save: the start-up's write test.
        SetEnvironmentVariableW(L"OPTIVANE_SAVE_STOP", std::wstring(row.step, row.step + strlen(row.step)).c_str());
        SetEnvironmentVariableW(L"OPTIVANE_SAVE_STOP_TEXT", row.file ? L"zoom=7.000000" : L"TestIni=");
        HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, L"OptivaneSaveStopped");
        ASSERT_NE(stopped, nullptr);
        ResetEvent(stopped);
        {
            Process app;
            MovePointer(440, 320);
            ASSERT_TRUE(app.Start(ToWindowsPath(steps), L"\"ini_path=" + m_ini + L"\""));
            SetEnvironmentVariableW(L"OPTIVANE_SAVE_STOP", nullptr);
            SetEnvironmentVariableW(L"OPTIVANE_SAVE_STOP_TEXT", nullptr);
            if (row.file) {
                HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s);
                ASSERT_TRUE(lens && LensTakesKeys(lens));
                PressKeys({'7'});
            }
            ASSERT_EQ(WaitForSingleObject(stopped, 10000), WAIT_OBJECT_0) << "the save did not reach the step";
            TerminateProcess(app.Handle(), 1);
            app.WaitExit(10s);
        }
        CloseHandle(stopped);
        const std::string bytes = ReadFileBytes(m_ini);
        if (row.zoomAfter)
            EXPECT_EQ(WholeFileZoom(bytes), row.zoomAfter) << bytes;
        else
            EXPECT_EQ(GetFileAttributesW(m_ini.c_str()), INVALID_FILE_ATTRIBUTES);
        const std::string tmp = ReadFileBytes(m_tmp);
        const bool tmpThere = GetFileAttributesW(m_tmp.c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::string tmpState = !tmpThere ? "none" : tmp.empty() ? "empty" : tmp[0] == '\0' ? "cut" : "whole";
        EXPECT_EQ(tmpState, row.tmpAfter);
        EXPECT_TRUE(Strays().empty());

        RunningProgram next;
        ASSERT_TRUE(next.Start(m_ini, L""));
        ASSERT_TRUE(WaitFor([&] { return IsVisible(next.Lens()); }, 10s));
        if (row.zoomAfter)
            EXPECT_TRUE(WaitFor([&] { return WholeFileZoom(ReadFileBytes(m_ini)) == row.zoomAfter; }, 10s));
        else
            EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"TestIni") == L"eeee"; }, 10s));
        EXPECT_EQ(FolderEntries(m_folder), std::vector<std::wstring>{L"optivane.ini"});
        EXPECT_EQ(next.Exit(), 0);
    }
}

// What an end at each step of a save leaves, and the next start: the file missing with a whole temporary
// file (an end in the middle of the replace) takes that file's text; a cut temporary file (an end while
// it was written) beside the file, or a whole one (an end before the replace), is removed and the file
// stays; a cut one alone is removed and the start makes a new file.
TEST_F(SettingsSafety, AStartTidiesWhatAnEndInTheMiddleOfASaveLeft) {
    std::string cut = FileWithZoom(7).substr(0, 200);
    cut[0] = '\0';  // the first byte is the last one written
    struct Row {
        const char* what;
        bool file;
        std::string tmp;
        int zoom;  // the zoom of the whole file after the start; 0 for a new file
    };
    const Row rows[] = {
        {"a whole temporary file without the file", false, FileWithZoom(7), 7},
        {"a cut temporary file beside the file", true, cut, 3},
        {"an empty temporary file beside the file", true, "", 3},
        {"a whole temporary file beside the file", true, FileWithZoom(7), 3},
        {"a cut temporary file without the file", false, cut, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DeleteFileW(m_ini.c_str());
        if (row.file) ASSERT_TRUE(WriteFileBytes(m_ini, FileWithZoom(3)));
        ASSERT_TRUE(WriteFileBytes(m_tmp, row.tmp));
        RunningProgram app;
        ASSERT_TRUE(app.Start(m_ini));
        EXPECT_EQ(FindWindowOf(L"#32770", app.Id()), nullptr) << "no box";
        if (row.zoom)
            EXPECT_TRUE(WaitFor([&] { return WholeFileZoom(ReadFileBytes(m_ini)) == row.zoom; }, 10s))
                << ReadFileBytes(m_ini);
        else
            EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"cx") == L"600"; }, 10s))
                << ReadFileBytes(m_ini);
        EXPECT_EQ(FolderEntries(m_folder), std::vector<std::wstring>{L"optivane.ini"});
        EXPECT_EQ(app.Exit(), 0);
    }
}

// Starts the program on the file, answers an "ini Error" box if one comes and ends it once its lens is
// shown: whether the box came.
bool RunAndTellBox(const std::wstring& ini) {
    Process app;
    bool box = false;
    MovePointer(330, 240);
    if (!app.Start(ProgramPath(), L"\"ini_path=" + ini + L"\"")) return false;
    HWND lens = nullptr;
    WaitFor(
        [&] {
            HWND dialog = FindWindowOf(L"#32770", app.Id());
            if (dialog && WindowTitle(dialog) == L"ini Error") {
                box = true;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
            lens = FindWindowOf(L"RealTimeMagnifier1", app.Id());
            return (lens && IsVisible(lens)) || !app.Running();
        },
        30s);
    if (HWND main = FindWindowOf(L"Optivane", app.Id())) PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(30s), 0);
    return box;
}

// The bytes of a literal that holds NULs.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Files the profile functions read otherwise than a plain editor would: a lone CR ends a line, a NUL ends
// a name. The program reads them as those functions do: where it can write the file it uses it, and
// every key of the user's reads the same; where it cannot (read-only, or held by another program against
// writing), the file stays byte for byte and the program works from the application-data file.
TEST_F(SettingsSafety, FilesReadAsTheProfileFunctionsReadThem) {
    struct Key {
        const wchar_t* section;
        const wchar_t* key;
    };
    const std::vector<Key> userKeys = {{L"Program", L"my_key"}, {L"Mine", L"a"}, {L"Mine", L"b"}};
    const std::string crOnly = "[Program]\rmy_key=my value\rzoom=3.000000\r\r[Mine]\ra=1\rb=2\r";
    const std::string nulInSection = Bytes("[Program\0 old]\r\nmy_key=v\r\n[Mine]\r\na=1\r\nb=2\r\n");
    const std::string nulInKey = Bytes("[Program]\r\nmy_key\0x=v\r\nzoom\0y=3.000000\r\n[Mine]\r\na=1\r\nb=2\r\n");
    struct Row {
        const char* what;
        std::string bytes;
        int unusable;  // 0 usable, 1 read-only, 2 held open by another program against writing
    };
    const Row rows[] = {
        {"CR-only lines", crOnly, 0},
        {"a NUL in a section name", nulInSection, 0},
        {"a NUL in key names", nulInKey, 0},
        {"CR-only lines, read-only", crOnly, 1},
        {"a NUL in a section name, read-only", nulInSection, 1},
        {"CR-only lines, held open", crOnly, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(m_ini, row.bytes));
        std::vector<std::wstring> before;
        for (const Key& key : userKeys) before.push_back(ReadIni(m_ini, key.section, key.key));
        DeleteFileW(AppDataSettingsFile().c_str());
        if (row.unusable == 1) ASSERT_TRUE(SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_READONLY));
        HANDLE held = row.unusable == 2 ? CreateFileW(m_ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                      OPEN_EXISTING, 0, nullptr)
                                        : INVALID_HANDLE_VALUE;
        const bool box = RunAndTellBox(m_ini);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(box, row.unusable != 0);
        if (row.unusable) {
            EXPECT_TRUE(ReadFileBytes(m_ini) == row.bytes) << "a file the program does not use is not written";
            EXPECT_EQ(ReadIni(AppDataSettingsFile(), L"Program", L"TestIni"), L"eeee");
            EXPECT_EQ(ReadIni(AppDataSettingsFile(), L"Program", L"cx"), L"600");
        } else {
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"TestIni"), L"eeee");
            EXPECT_EQ(ReadIni(m_ini, L"Program", L"window_border"), L"1");
            std::vector<std::wstring> after;
            for (const Key& key : userKeys) after.push_back(ReadIni(m_ini, key.section, key.key));
            EXPECT_EQ(after, before) << ReadFileBytes(m_ini);
            EXPECT_EQ(ReadIniSection(m_ini, L"Program").size(), 19u) << "each key once: " << ReadFileBytes(m_ini);
        }
    }
}

// The settings folder removed while the program runs: saves fail, and the first one after the folder is
// back makes a whole file, the test key first and every lens key with the values in use.
TEST_F(SettingsSafety, AFolderRemovedWhileRunningGetsAWholeFileWithTheNextSave) {
    ASSERT_TRUE(WriteFileBytes(m_ini, FileWithZoom(3)));
    RunningProgram app;
    MovePointer(450, 330);
    ASSERT_TRUE(app.Start(m_ini, L""));
    ASSERT_TRUE(LensTakesKeys(app.Lens()));
    PressKeys({'E'});  // the border off
    ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"window_border") == L"0"; }, 10s));
    RemoveTree(m_folder);
    PressKeys({'5'});
    ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
    PressKeys({'6'});
    EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom") == L"6.000000"; }, 10s));
    const std::string bytes = ReadFileBytes(m_ini);
    EXPECT_EQ(bytes.rfind("[Program]\r\nTestIni=eeee\r\ncx=600\r\ncy=150\r\n", 0), 0u) << bytes;
    EXPECT_EQ(ReadIni(m_ini, L"Program", L"window_border"), L"0");
    EXPECT_EQ(ReadIniSection(m_ini, L"Program").size(), 18u) << bytes;
    EXPECT_EQ(app.Exit(), 0);
}

// A first start without a settings file anywhere: the new application-data file's first line is the test
// key, before the lens keys.
TEST_F(SettingsSafety, AFirstStartInTheApplicationDataFolderBeginsWithTheTestKey) {
    const std::wstring file = AppDataSettingsFile();
    DeleteFileW(file.c_str());
    Process app;
    ASSERT_TRUE(app.Start(ProgramPath(), L"-bg"));
    ASSERT_NE(WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s), nullptr);
    EXPECT_TRUE(WaitFor([&] { return ReadIni(file, L"Program", L"pointer") == L"0"; }, 10s));
    EXPECT_EQ(ReadFileBytes(file).rfind("[Program]\r\nTestIni=eeee\r\ncx=600\r\n", 0), 0u) << ReadFileBytes(file);
    if (HWND main = FindWindowOf(L"Optivane", app.Id())) PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(10s), 0);
}

}  // namespace
