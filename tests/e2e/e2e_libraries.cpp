// Libraries planted under the names of the system libraries that the program loads while it runs,
// beside a copy of the program or in its current folder: the program never loads one, through the
// lens, the picture export's Save dialog, the help screen, the context menu and the exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kExit = 105;

// Every library the program looks up by name while it runs, and two that system libraries load for
// themselves (GDI+, the shell and the file dialogs bring shlwapi, which brings shcore).
const wchar_t* const kPlantedNames[] = {L"Magnification.dll", L"gdiplus.dll", L"shell32.dll",
                                        L"comdlg32.dll",      L"uxtheme.dll", L"dwmapi.dll",
                                        L"user32.dll",        L"shcore.dll",  L"shlwapi.dll"};

// The marker files the planted libraries left in the folder, by name.
std::wstring Markers(const std::wstring& folder) {
    std::wstring found;
    for (const std::wstring& name : FolderEntries(folder)) {
        if (name.size() > 7 && name.compare(name.size() - 7, 7, L".loaded") == 0) found += name + L" ";
    }
    return found;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class PlantedLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeProgramFolder(L"plant");
        ASSERT_FALSE(m_folder.empty());
        const char* planted = std::getenv("OPTIVANE_PLANTED_LIBRARY");
        ASSERT_NE(planted, nullptr);
        for (const wchar_t* name : kPlantedNames)
            ASSERT_TRUE(CopyFileW(ToWindowsPath(planted).c_str(), (m_folder + L"\\" + name).c_str(), FALSE));
        MovePointer(640, 400);
    }
    void TearDown() override {
        CloseDialogs();
        m_app.Exit();
        RemoveTree(m_folder);
    }

    // A Save dialog left open by a failed step would stay on the screen for the tests after this one.
    void CloseDialogs() {
        if (!m_app.Running()) return;
        for (HWND dialog; (dialog = FindWindowOf(L"#32770", m_app.Id())) != nullptr;) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            if (!WaitFor([&] { return !IsWindow(dialog); }, 5s)) break;
        }
    }

    // The program's work that loads libraries, one step after the other, then its exit.
    void UseTheProgram() {
        HWND main = m_app.Main();
        HWND lens = m_app.Lens();
        PostCommand(main, kShowHide);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(lens); }, 10s));

        // The picture export: the lens hides for the Save dialog, which is left with Cancel.
        PostMessageW(lens, WM_KEYDOWN, 'T', 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10s));

        // The help screen (F1 in the lens), then the context menu over it, closed with Esc.
        PostCommand(main, kShowHide);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(lens); }, 10s));
        PostMessageW(lens, WM_KEYDOWN, VK_F1, 0);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(main) && !IsVisible(lens); }, 10s));
        PostMessageW(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main), MAKELPARAM(-1, -1));
        HWND menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = FindWindowOf(L"#32768", m_app.Id())) && IsVisible(menu); }, 10s));
        PressKeys({VK_ESCAPE});
        ASSERT_TRUE(WaitFor([&] { return !IsVisible(menu); }, 10s));

        EXPECT_EQ(m_app.Exit(), 0);
    }

    std::wstring m_folder;
    RunningProgram m_app;
};

TEST_F(PlantedLibraries, NoneBesideACopyOfTheProgramIsLoaded) {
    const std::wstring exe = m_folder + L"\\Optivane.exe";
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(m_app.Start(m_folder + L"\\optivane.ini", L"-bg", exe, m_folder));
    UseTheProgram();
    EXPECT_EQ(Narrow(Markers(m_folder)), "");
}

TEST_F(PlantedLibraries, NoneInTheCurrentFolderIsLoaded) {
    ASSERT_TRUE(m_app.Start(m_folder + L"\\optivane.ini", L"-bg", L"", m_folder));
    UseTheProgram();
    EXPECT_EQ(Narrow(Markers(m_folder)), "");
}

}  // namespace
