// Start-up with the user's choice of dark application colours stored: where the system lacks the
// means for a dark title bar (Wine reports Windows 7 and has no numbered theme entries), the program
// starts as always and leaves its window untouched.
#include <gtest/gtest.h>

#include "driver.h"

using namespace e2e;

namespace {

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

TEST(Appearance, DarkChoiceStoredStartsAndChangesNothingWithoutTheMeans) {
    HKEY key = nullptr;
    DWORD created = 0;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, &created),
        ERROR_SUCCESS);
    DWORD saved = 0;
    DWORD size = sizeof(saved);
    const bool hadValue = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved),
                                           &size) == ERROR_SUCCESS;
    const DWORD dark = 0;
    ASSERT_EQ(
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dark), sizeof(dark)),
        ERROR_SUCCESS);

    const std::wstring folder = MakeTempFolder(L"appearance");
    {
        Process app;
        ASSERT_TRUE(app.Start(ProgramPath(), L"-bg \"ini_path=" + folder + L"\\optivane.ini\""));
        HWND main = WaitForWindow(L"Optivane", app.Id(), 10s);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowTitle(main), L"Optivane " OPTIVANE_BUILD_VERSION);
        EXPECT_EQ(GetPropW(main, L"UseImmersiveDarkModeColors"), nullptr);
        PostCommand(main, 32776);
        EXPECT_TRUE(WaitFor([&] { return IsVisible(main); }, 10s));
        EXPECT_EQ(GetPropW(main, L"UseImmersiveDarkModeColors"), nullptr);
        PostCommand(main, 105);
        EXPECT_EQ(app.WaitExit(10s), 0);
    }
    RemoveTree(folder);

    if (hadValue)
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof(saved));
    else
        RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
}

}  // namespace
