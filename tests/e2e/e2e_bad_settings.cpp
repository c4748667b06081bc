// The real program on damaged settings files: it starts, shows its lens (or the "ini Error" box for
// a file it cannot write), ends with 0, and leaves every line that is not one of its own keys as it
// was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

// The keys the program writes, in the sections it writes them to.
const char* const kLensKeys[] = {"cx",
                                 "cy",
                                 "zoom",
                                 "zoom_mode",
                                 "full_screen",
                                 "window_border",
                                 "close_by_mouse_down",
                                 "always_hide_by_esc",
                                 "follow",
                                 "smoothing",
                                 "color_filter",
                                 "shape",
                                 "crosshair",
                                 "pointer",
                                 "full_screen_monitor",
                                 "keep_on_screen",
                                 "docked"};
const char* const kProgramKeys[] = {"testini", "m_profil", "lng", "hk_new"};

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

std::u16string Trim(const std::u16string& text) {
    auto blank = [](char16_t unit) {
        return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == 0x1A;
    };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    std::u16string out;
    for (size_t i = first; i < last; ++i) out += Lower(text[i]);
    return out;
}

bool Named(const std::u16string& name, const char* ascii) {
    return name == std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Whether the key (trimmed, lower case) is one the program writes into a section of the kind.
bool OwnedKey(const std::u16string& key, bool programSection) {
    for (const char* name : kLensKeys)
        if (Named(key, name)) return true;
    if (programSection)
        for (const char* name : kProgramKeys)
            if (Named(key, name)) return true;
    return false;
}

// A name as the profile functions read it: up to its first NUL.
std::u16string UpToNul(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

// The lines of the file that the program does not own: every line but the section lines of its
// sections and its keys in them (the first section of each name only, as the profile functions read).
// A UTF-16 file is taken by its units, any other by its bytes; a line ends at "\r\n", '\n' or a
// lone '\r', and line ends are left out; a line that starts with ';' is a comment.
std::vector<std::u16string> ForeignLines(const std::string& bytes) {
    std::u16string units;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
    } else {
        for (char byte : bytes) units += static_cast<unsigned char>(byte);
    }
    std::vector<std::u16string> foreign;
    std::vector<std::u16string> seen;
    int owner = 0;  // 0 none, 1 "Program", 2 a profile section
    size_t start = 0;
    while (start < units.size()) {
        size_t end = units.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = units.size();
        std::u16string line = units.substr(start, end - start);
        start = end + (units.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
        const std::u16string trimmed = Trim(line);
        if (!line.empty() && line.front() == u';') {
            foreign.push_back(line);
            continue;
        }
        if (!trimmed.empty() && trimmed.front() == u'[' && trimmed.rfind(u']') != std::u16string::npos &&
            trimmed.rfind(u']') > 0) {
            const std::u16string name = Trim(UpToNul(trimmed.substr(1, trimmed.rfind(u']') - 1)));
            const bool first = std::find(seen.begin(), seen.end(), name) == seen.end();
            seen.push_back(name);
            owner = !first               ? 0
                    : name == u"program" ? 1
                    : (name.size() == 8 && name.compare(0, 7, u"profil-") == 0 && name[7] >= u'1' && name[7] <= u'5')
                        ? 2
                        : 0;
            if (owner) continue;
        } else if (owner) {
            if (OwnedKey(Trim(UpToNul(trimmed.substr(0, trimmed.find(u'=')))), owner == 1)) continue;
        }
        foreign.push_back(line);
    }
    return foreign;
}

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A user's own lines around the damaged values: they must come through every start unchanged.
std::string WithNotes(const std::string& program, const std::string& more = "") {
    return "; my own notes\r\n[Program]\r\nmy_key=my value\r\n" + program + "\r\n[My section]\r\na=1\r\n\r\n" + more;
}

struct Case {
    const char* what;
    std::string bytes;
    bool readOnly = false;
};

class BadSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A file the program cannot write sends it to the user's application-data file.
        m_appData = std::make_unique<KeptFile>(AppDataSettingsFile());
        m_folder = MakeTempFolder(L"bad-settings");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
    }
    void TearDown() override {
        SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(m_folder);
        m_appData.reset();
    }

    std::unique_ptr<KeptFile> m_appData;
    std::wstring m_folder;
    std::wstring m_ini;

    // Starts the program on the file with its lens, answers an "ini Error" box if one comes, and ends
    // it: whether the box came, and the exit code.
    void Run(const std::wstring& ini, bool& box, long& exitCode, bool& lensShown) {
        Process app;
        box = lensShown = false;
        exitCode = -2;
        MovePointer(310, 220);  // where a user's pointer may rest, away from the centre
        ASSERT_TRUE(app.Start(ProgramPath(), L"\"ini_path=" + ini + L"\""));
        DialogGuard closed(app.Id());  // an "ini Error" box left by a failure
        HWND main = nullptr, lens = nullptr;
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
            60s);
        lensShown = lens && IsVisible(lens);
        main = FindWindowOf(L"Optivane", app.Id());
        if (main) PostCommand(main, 105);
        exitCode = app.WaitExit(60s);
    }
};

TEST_F(BadSettings, TheProgramStartsShowsItsLensAndKeepsWhatItDoesNotOwn) {
    const std::string zeros60 = "0." + std::string(60, '0') + "1";
    const std::string ones400 = "1" + std::string(400, '0');
    std::vector<Case> cases = {
        {"zoom 1e308", WithNotes("zoom=1e308\r\n")},
        {"zoom -5", WithNotes("zoom=-5\r\n")},
        {"zoom nan", WithNotes("zoom=nan\r\n")},
        {"zoom 0.(60 zeros)1", WithNotes("zoom=" + zeros60 + "\r\n")},
        {"zoom 0.(60 zeros)1 full screen", WithNotes("zoom=" + zeros60 + "\r\nfull_screen=1\r\n")},
        {"zoom 1 and 400 zeros", WithNotes("zoom=" + ones400 + "\r\n")},
        {"sizes 2147483648", WithNotes("cx=2147483648\r\ncy=2147483648\r\n")},
        {"sizes -2147483648", WithNotes("cx=-2147483648\r\ncy=-2147483648\r\n")},
        {"sizes of 20 digits", WithNotes("cx=12345678901234567890\r\ncy=-98765432109876543210\r\n")},
        {"zoom_mode 7", WithNotes("zoom_mode=7\r\n")},
        {"zoom_mode -1", WithNotes("zoom_mode=-1\r\n")},
        {"lng -1", WithNotes("lng=-1\r\n")},
        {"lng 64", WithNotes("lng=64\r\n")},
        {"lng 9999", WithNotes("lng=9999\r\n")},
        {"m_profil -1", WithNotes("m_profil=-1\r\n")},
        {"m_profil 9999", WithNotes("m_profil=9999\r\n")},
        {"m_profil INT_MIN", WithNotes("m_profil=-2147483648\r\n")},
        {"the same in a profile section",
         WithNotes("m_profil=3\r\n",
                   "[Profil-3]\r\nzoom=1e308\r\ncx=-2147483648\r\ncy=12345678901234567890\r\n"
                   "zoom_mode=7\r\nfull_screen=1\r\nmine=1\r\n")},
        {"a tiny zoom in full screen in a profile",
         WithNotes("m_profil=5\r\n", "[Profil-5]\r\nzoom=" + zeros60 + "\r\nfull_screen=1\r\n")},
        {"64 KiB of garbage", Garbage(65536, 1)},
        {"64 KiB of garbage after a UTF-16 mark", "\xFF\xFE" + Garbage(65536, 2)},
        {"the program's keys inside garbage",
         Garbage(20000, 3) + "\r\n[Program]\r\nzoom=3.000000\r\ncx=700\r\n" + Garbage(20000, 4)},
        {"a 50 MB file", WithNotes("zoom=3.000000\r\n",
                                   [] {
                                       std::string big = "[Big]\r\n";
                                       for (int i = 0; big.size() < 50u << 20; ++i)
                                           big += "line" + std::to_string(i) + "=" + std::string(60, 'b') + "\r\n";
                                       return big;
                                   }())},
        {"one value of 50 MB", WithNotes("zoom=" + std::string(50u << 20, '7') + "\r\n")},
        {"a read-only file", WithNotes("zoom=3.000000\r\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(m_ini, c.bytes));
        if (c.readOnly) ASSERT_TRUE(SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_READONLY));
        bool box = false, lensShown = false;
        long exitCode = -2;
        Run(m_ini, box, exitCode, lensShown);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(lensShown);
        EXPECT_EQ(box, c.readOnly);
        const std::string after = ReadFileBytes(m_ini);
        if (c.readOnly) EXPECT_TRUE(after == c.bytes) << "a read-only file is not written";
        EXPECT_TRUE(ForeignLines(after) == ForeignLines(c.bytes)) << "lines of others changed";
    }
}

TEST_F(BadSettings, AFolderThatTakesNoFileGetsNone) {
    const std::wstring locked = PreparedFolder("OPTIVANE_LOCKED_SETTINGS_FOLDER");
    if (locked.empty() || WriteFileBytes(locked + L"\\probe", "x")) {
        DeleteFileW((locked + L"\\probe").c_str());
        GTEST_SKIP() << "no folder that takes no file prepared";
    }
    bool box = false, lensShown = false;
    long exitCode = -2;
    Run(locked + L"\\settings.ini", box, exitCode, lensShown);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(box);
    EXPECT_TRUE(lensShown);
    EXPECT_TRUE(FolderEntries(locked).empty());
}

// A folder that takes no new file but holds the settings file, which may be changed (as a file given
// write access of its own in a folder of the programs): the program starts without the box and
// writes its values into that file, keeping the user's lines.
TEST_F(BadSettings, AFolderThatTakesNoFileButHoldsTheFileHasItWritten) {
    const std::wstring volume = PreparedFolder("OPTIVANE_KEPT_SETTINGS_VOLUME");
    const std::wstring folder = volume + L"\\locked";
    const std::wstring ini = folder + L"\\settings.ini";
    if (volume.empty() || WriteFileBytes(folder + L"\\probe", "x") ||
        GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DeleteFileW((folder + L"\\probe").c_str());
        GTEST_SKIP() << "no folder that takes no file but holds one prepared";
    }
    const std::string before = WithNotes("zoom=3.000000\r\n");
    ASSERT_TRUE(WriteFileBytes(ini, before));
    bool box = false, lensShown = false;
    long exitCode = -2;
    Run(ini, box, exitCode, lensShown);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(box);
    EXPECT_TRUE(lensShown);
    const std::string after = ReadFileBytes(ini);
    EXPECT_NE(after.find("TestIni="), std::string::npos) << after.substr(0, 200);
    EXPECT_NE(after.find("cx="), std::string::npos) << after.substr(0, 200);
    EXPECT_TRUE(ForeignLines(after) == ForeignLines(before)) << "lines of others changed";
    EXPECT_EQ(FolderEntries(folder), std::vector<std::wstring>{L"settings.ini"});
    WriteFileBytes(ini, "");
}

}  // namespace
