// A program whose language archive cannot be loaded shows "Alert" and ends with code 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver.h"
#include "lang/language_archive.h"

using namespace e2e;

namespace {

HWND FindAlert(DWORD pid) {
    HWND box = FindWindowOf(L"#32770", pid);
    return box && WindowTitle(box) == L"Alert" ? box : nullptr;
}

std::wstring ControlText(HWND box, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(box, id, text, 256);
    return text;
}

TEST(LanguageArchiveStart, BrokenArchiveShowsAlertAndEndsWithZero) {
    const std::string original = ReadFileBytes(ProgramPath());
    ASSERT_FALSE(original.empty());
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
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
    };
    cases[0].image[at1 + 20] = 'x';
    cases[1].image[at2 + 20] = 'x';
    cases[2].image.replace(at1 + first.size(), second.size(), second);

    for (size_t row = 0; row < std::size(cases); row++) {
        std::wstring folder = MakeProgramFolder(L"language");
        ASSERT_FALSE(folder.empty());
        std::wstring exe = folder + L"\\Optivane.exe";
        {
            std::ofstream out(exe.c_str(), std::ios::binary);
            out << cases[row].image;
        }
        Process app;
        ASSERT_TRUE(app.Start(exe, L"\"ini_path=" + folder + L"\\optivane.ini\"")) << "row " << row;
        HWND box = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (box = FindAlert(app.Id())) != nullptr; }, 15s))
            << "row " << row << " " << cases[row].name;
        if (box) {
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

}  // namespace
