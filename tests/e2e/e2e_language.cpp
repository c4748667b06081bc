// A program whose language archive cannot be loaded, or is damaged, shows "Alert" and ends with code 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver.h"
#include "lang/language_archive.h"

using namespace e2e;

namespace {

// Both conditions must hold: a dialog of the process with another title counts as no alert, so a
// caller that polls keeps waiting.
HWND FindAlert(DWORD pid) {
    HWND box = FindWindowOf(L"#32770", pid);
    return box && WindowTitle(box) == L"Alert" ? box : nullptr;
}

// The zeroed buffer makes an absent control or a failed read come back as an empty string; a text
// is cut after 255 characters.
std::wstring ControlText(HWND box, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(box, id, text, 256);
    return text;
}

// Each row damages a copy of the program's own bytes without changing its length, so everything
// outside the damaged bytes stays at its offset.
TEST(LanguageArchiveStart, BrokenArchiveShowsAlertAndEndsWithZero) {
    const std::string original = ReadFileBytes(ProgramPath());
    ASSERT_FALSE(original.empty());
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    // The explicit lengths matter: the marker arrays are taken whole, without relying on a
    // terminating zero.
    const std::string first(marker1, kMarker1Length);
    const std::string second(marker2, kMarker2Length);
    const size_t at1 = original.find(first);
    const size_t at2 = original.find(second);
    ASSERT_NE(at1, std::string::npos);
    ASSERT_NE(at2, std::string::npos);

    struct Case {
        const char* name;
        std::string image;
    };
    Case cases[] = {
        {"marker 1 removed", original},
        {"marker 2 removed", original},
        {"block shorter than its header", original},
        {"header claiming 0x7FFFFFFF bytes", original},
        {"header claiming 20 MB, more than the bits hold", original},
    };
    cases[0].image[at1 + 20] = 'x';
    cases[1].image[at2 + 20] = 'x';
    // Puts marker 2 directly behind marker 1, so nothing lies between them, not even the four
    // header bytes.
    cases[2].image.replace(at1 + first.size(), second.size(), second);
    auto setHeader = [&](std::string& image, uint32_t size) {
        // The shift is by (8 * k), lowest byte first: 20000000 is 0x01312D00 and is stored as 00
        // 2D 31 01.
        for (int k = 0; k < 4; k++) image[at1 + first.size() + k] = static_cast<char>(size >> 8 * k);
    };
    setHeader(cases[3].image, 0x7FFFFFFF);
    setHeader(cases[4].image, 20000000);

    for (size_t row = 0; row < std::size(cases); row++) {
        std::wstring folder = MakeProgramFolder(L"language");
        ASSERT_FALSE(folder.empty());
        std::wstring exe = folder + L"\\Optivane.exe";
        {
            // Binary mode keeps line-feed bytes from being expanded, and the enclosing block
            // closes the file before it is started.
            std::ofstream out(exe.c_str(), std::ios::binary);
            out << cases[row].image;
        }
        Process app;
        ASSERT_TRUE(app.Start(exe, L"\"ini_path=" + folder + L"\\optivane.ini\"")) << "row " << row;
        DialogGuard closed(app.Id());
        HWND box = nullptr;
        // Not an ASSERT, so a row without an alert still gets its exit check and its folder
        // removed.
        EXPECT_TRUE(WaitFor([&] { return (box = FindAlert(app.Id())) != nullptr; }, 15s))
            << "row " << row << " " << cases[row].name;
        if (box) {
            // 0xFFFF is the id of the text control in a standard message box.
            EXPECT_EQ(ControlText(box, 0xFFFF), L"Error! Loading language file string archive") << "row " << row;
            EXPECT_EQ(FindWindowOf(L"Optivane", app.Id()), nullptr) << "row " << row;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        EXPECT_EQ(app.WaitExit(10s), 0) << "row " << row << " " << cases[row].name;
        RemoveTree(folder);
    }
}

TEST(LanguageArchiveStart, IntactCopyStartsNormally) {
    std::wstring folder = MakeTempFolder(L"language-ok");
    ASSERT_FALSE(folder.empty());
    RunningProgram app;
    ASSERT_TRUE(app.Start(folder + L"\\optivane.ini"));
    EXPECT_EQ(FindAlert(app.Id()), nullptr);
    EXPECT_EQ(app.Exit(), 0);
    RemoveTree(folder);
}

// The modifier list of the hotkey dialog, opened by its command, in the language the program chose
// at start-up (German: language texts 134 to 140 and 145 of slot 0).
const wchar_t* const kGermanModifiers =
    L"Linke Windows-Taste|Rechte Windows-Taste|Ctrl + Alt|Alt-Gr|Ctrl|Alt|Rechte Ctrl-Taste|Deaktiviert|";
const wchar_t* const kEnglishModifiers =
    L"Left Windows key|Right Windows key|Ctrl + Alt|Alt-Gr|Ctrl|Alt|Right Ctrl|Disabled|";

// Null leaves "lng" unset, so the program has to choose by itself. The placeholder results equal
// neither expected list, so a failed comparison shows which stage was not reached.
std::wstring ModifierListAtStart(const wchar_t* lng) {
    std::wstring folder = MakeTempFolder(L"language-choice");
    if (folder.empty()) return L"<no folder>";
    std::wstring ini = folder + L"\\optivane.ini";
    if (lng) WritePrivateProfileStringW(L"Program", L"lng", lng, ini.c_str());
    std::wstring texts = L"<no dialog>";
    {
        // The inner block ends the life of the process object before the folder is removed.
        Process app;
        if (app.Start(ProgramPath(), L"-bg \"ini_path=" + ini + L"\"")) {
            HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
            if (main) {
                PostCommand(main, 32777);
                HWND dialog = nullptr;
                if (WaitFor([&] { return (dialog = FindWindowOf(L"#32770", app.Id())) && IsVisible(dialog); }, 10s)) {
                    DialogGuard closed(app.Id());
                    texts.clear();
                    HWND list = GetDlgItem(dialog, 1002);
                    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
                    for (LRESULT i = 0; i < count; ++i) {
                        wchar_t text[256] = {};
                        // CB_GETLBTEXT takes no buffer size, so the length is asked first: 255
                        // characters and the terminator just fit. A longer item is left empty but
                        // still adds its bar, which keeps the positions visible.
                        if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 256)
                            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                        texts += text;
                        texts += L'|';
                    }
                    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    // The dialog has to be gone before the main window is told to quit by command
                    // 105.
                    WaitFor([&] { return !IsWindow(dialog); }, 10s);
                }
                PostCommand(main, 105);
            }
            app.WaitExit(10s);
        }
    }
    RemoveTree(folder);
    return texts;
}

TEST(LanguageAtStart, StoredLanguageZeroIsGermanForAnEnglishUser) {
    // The second expectation depends on the user's language; with an English user, German in the
    // first can only come from the stored 0.
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_ENGLISH);
    EXPECT_EQ(ModifierListAtStart(L"0"), kGermanModifiers);
    EXPECT_EQ(ModifierListAtStart(nullptr), kEnglishModifiers);
}

// Run by its own test entry, in a German user locale (which Wine takes from LC_ALL).
TEST(GermanUser, WithoutStoredLanguageTheTextsAreGerman) {
    // The mirror case: here the stored 1 has to win over a German user language.
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_GERMAN);
    EXPECT_EQ(ModifierListAtStart(nullptr), kGermanModifiers);
    EXPECT_EQ(ModifierListAtStart(L"1"), kEnglishModifiers);
}

}  // namespace
