// The context menu of the real program: opened from the tray icon, WM_CONTEXTMENU and the key L of
// the help screen, and driven with the keyboard as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

const wchar_t* kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr UINT kTrayCallback = 32868;

// Keys that walk the main menu from no selection. With layered windows the menu holds 20 items
// that are not separators: Up once reaches "Exit", Down once "Language".
enum class Open { Tray, ContextMenuMessage, HelpKeyL };

class ContextMenu : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"menu");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
    }
    void TearDown() override {
        if (m_app.Running()) {
            PostCommand(m_main, 105);
            m_app.WaitExit(10s);
        }
        RemoveTree(m_folder);
        // A test that stopped half-way leaves no Run value behind.
        HKEY run = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
            RegDeleteValueW(run, L"Optivane");
            RegCloseKey(run);
        }
    }

    void Start(const std::wstring& extra = L"") {
        ASSERT_TRUE(m_app.Start(ProgramPath(), L"-bg \"ini_path=" + m_ini + L"\"" + extra));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        // The lens exists and has written its settings once: the last key of their save is there.
        ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"color_filter") != L"<absent>"; }, 10s));
    }

    HWND Menu() const {
        HWND menu = FindWindowOf(L"#32768", m_app.Id());
        return menu && IsVisible(menu) ? menu : nullptr;
    }

    // Opens the menu one of the three ways; true when its window appeared.
    bool OpenMenu(Open how) {
        MovePointer(400, 300);
        switch (how) {
            case Open::Tray: PostMessageW(m_main, kTrayCallback, 1, WM_RBUTTONDOWN); break;
            case Open::ContextMenuMessage:
                PostMessageW(m_main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_main), MAKELPARAM(-1, -1));
                break;
            case Open::HelpKeyL:
                PostCommand(m_main, 32776);
                if (!WaitFor([&] { return IsVisible(m_main) && GetForegroundWindow() == m_main; }, 10s)) return false;
                // The help screen reads the key's state when the message arrives: held, as a user holds
                // it. A press that comes with the focus change may be lost to it: press again.
                for (int attempt = 0; attempt < 5; ++attempt) {
                    KeyDown('L');
                    const bool opened = WaitFor([&] { return InMenu(); }, 2s);
                    KeyUp('L');
                    if (opened) return true;
                }
                return false;
        }
        return WaitFor([&] { return InMenu(); }, 10s);
    }

    // The menu is shown and the program's thread runs its menu loop with the keyboard.
    bool InMenu() const {
        if (!Menu()) return false;
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(m_main, nullptr), &info)) return false;
        DWORD foreground = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &foreground);
        return (info.flags & GUI_INMENUMODE) != 0 && info.hwndMenuOwner && foreground == m_app.Id();
    }

    // The program's visible menus, the one opened last first.
    std::vector<HWND> Menus() const {
        std::vector<HWND> menus;
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == m_app.Id() && IsVisible(w)) menus.push_back(w);
        }
        return menus;
    }
    int VisibleMenus() const { return static_cast<int>(Menus().size()); }

    // Where the highlighted item of the menu opened last is drawn: the first row of the middle
    // column of the menu's part on the screen in the highlight colour, or -1 when no item is
    // highlighted.
    int Highlight() const {
        std::vector<HWND> menus = Menus();
        if (menus.empty()) return -1;
        const RECT area = WindowRect(menus.front());
        const COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
        const COLORREF highlight = (GetRValue(system) << 16) | (GetGValue(system) << 8) | GetBValue(system);
        const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int screenRight = screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const int x = (std::max<int>(area.left, screenLeft) + std::min<int>(area.right, screenRight)) / 2;
        const std::vector<COLORREF> column = ScreenRect(RECT{x, area.top, x + 1, area.bottom});
        for (size_t y = 0; y < column.size(); ++y)
            if (column[y] == highlight) return static_cast<int>(y);
        return -1;
    }

    // Presses the keys one after the other, each once the menu has answered the one before (the
    // highlight moved, a submenu opened), and waits until every menu of the program has closed.
    bool Choose(const std::vector<WORD>& keys) {
        for (WORD key : keys) {
            const int menus = VisibleMenus();
            const int before = Highlight();
            PressKeys({key});
            bool answered = true;
            if (key == VK_UP || key == VK_DOWN)
                answered = WaitFor([&] { return VisibleMenus() == menus && Highlight() != before; }, 10s);
            else if (key == VK_RIGHT)
                answered = WaitFor([&] { return VisibleMenus() == menus + 1 && Highlight() >= 0; }, 10s);
            if (!answered) {
                ADD_FAILURE() << "the menu did not answer key " << key;
                PressKeys({VK_ESCAPE});
                PressKeys({VK_ESCAPE});
                return false;
            }
        }
        return WaitFor([&] { return VisibleMenus() == 0; }, 10s);
    }

    // Returns once the program has handled everything sent to it before, the chosen command included.
    bool Settle() const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
    }

    std::wstring Ini(const wchar_t* key, const wchar_t* section = L"Program") { return ReadIni(m_ini, section, key); }

    std::wstring m_folder;
    std::wstring m_ini;
    Process m_app;
    HWND m_main = nullptr;
};

TEST_F(ContextMenu, EachOfTheThreeWaysOpensItAndExitEndsWithZero) {
    const Open ways[] = {Open::Tray, Open::ContextMenuMessage, Open::HelpKeyL};
    const char* names[] = {"tray right button", "WM_CONTEXTMENU", "key L on the help screen"};
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(names[i]);
        Start();
        ASSERT_TRUE(OpenMenu(ways[i]));
        // Up from no selection wraps to the last item, "Exit".
        EXPECT_TRUE(Choose({VK_UP, VK_RETURN}));
        EXPECT_EQ(m_app.WaitExit(10s), 0);
    }
}

TEST_F(ContextMenu, EscapeClosesItAndTheProgramGoesOn) {
    Start();
    ASSERT_TRUE(OpenMenu(Open::Tray));
    EXPECT_TRUE(Choose({VK_ESCAPE}));
    EXPECT_TRUE(m_app.Running());
    // It opens again at once.
    ASSERT_TRUE(OpenMenu(Open::ContextMenuMessage));
    EXPECT_TRUE(Choose({VK_ESCAPE}));
}

TEST_F(ContextMenu, CloseThisMenuDoesNothing) {
    Start();
    const std::vector<std::wstring> before = ReadIniSection(m_ini, L"Program");
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", m_app.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(OpenMenu(Open::Tray));
    // Fourth item from the end: Exit, Start with Windows, Disable Window Border, Close this menu.
    EXPECT_TRUE(Choose({VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_app.Running());
    EXPECT_FALSE(IsVisible(lens));
    EXPECT_EQ(ReadIniSection(m_ini, L"Program"), before);
    std::wstring value;
    EXPECT_FALSE(ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", value));
}

TEST_F(ContextMenu, ModeItemsSetTheModeAndShowTheLens) {
    Start();
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", m_app.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    ASSERT_EQ(Ini(L"zoom_mode"), L"0");
    struct Row {
        std::initializer_list<WORD> keys;
        const wchar_t* mode;
    };
    // From the end: ... "Picture" is fifth, "Real time + mouse transparency" sixth, "Real time"
    // seventh, "Normal" eighth.
    const Row rows[] = {
        {{VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, L"1"},
        {{VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, L"2"},
        {{VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, L"0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("mode ") + static_cast<char>(row.mode[0]));
        ASSERT_TRUE(OpenMenu(Open::Tray));
        EXPECT_TRUE(Choose(row.keys));
        EXPECT_TRUE(WaitFor([&] { return Ini(L"zoom_mode") == row.mode; }, 10s)) << Ini(L"zoom_mode");
        EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 10s));
        // Mode 2 lets the mouse through the lens.
        const bool transparent = (GetWindowLongW(lens, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
        EXPECT_EQ(transparent, row.mode[0] == L'2');
        PostCommand(m_main, 32773);
        EXPECT_TRUE(WaitFor([&] { return !IsVisible(lens); }, 10s));
    }
}

// "Picture", fifth from the end: Right opens it on "Normal colours"; Down is "Inverted colours",
// Up wraps to "Show the pointer", then "Crosshair", "Round lens", "Rectangular lens" and "Smooth
// picture". Each choice is saved at once.
TEST_F(ContextMenu, PictureSubmenuSetsTheColourFilterSmoothingShapeCrosshairAndPointer) {
    struct Row {
        const char* what;
        std::initializer_list<WORD> keys;
        const wchar_t* key;
        const wchar_t* value;
    };
    const Row rows[] = {
        {"Inverted colours", {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, L"color_filter", L"1"},
        {"Inverted greyscale",
         {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         L"color_filter",
         L"3"},
        {"Smooth picture",
         {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN},
         L"smoothing",
         L"1"},
        {"Round lens", {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_UP, VK_UP, VK_RETURN}, L"shape", L"1"},
        {"Crosshair", {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_UP, VK_RETURN}, L"crosshair", L"1"},
        {"Show the pointer", {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP, VK_RETURN}, L"pointer", L"1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        DialogGuard closed(m_app.Id());
        ASSERT_TRUE(OpenMenu(Open::Tray));
        EXPECT_TRUE(Choose(row.keys));
        EXPECT_TRUE(WaitFor([&] { return Ini(row.key) == row.value; }, 10s));
        PostCommand(m_main, 105);
        EXPECT_EQ(m_app.WaitExit(10s), 0);
    }
}

TEST_F(ContextMenu, ItemsForwardedToTheMainWindow) {
    struct Row {
        const char* what;
        std::initializer_list<WORD> keys;
        std::function<bool()> done;
    };
    auto lensShown = [this] {
        HWND lens = FindWindowOf(L"RealTimeMagnifier1", m_app.Id());
        return lens && IsVisible(lens);
    };
    const Row rows[] = {
        {"Help shows the help screen",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         [this] { return IsVisible(m_main); }},
        {"Hot-Key opens the hotkey dialog",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         [this] {
             HWND dialog = FindWindowOf(L"#32770", m_app.Id());
             if (!dialog || !IsVisible(dialog)) return false;
             PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
             return true;
         }},
        {"Full-Screen",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         [this] { return Ini(L"full_screen") == L"1"; }},
        {"Docked view",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         [this] { return Ini(L"docked") == L"1"; }},
        {"show and hide", {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}, lensShown},
        {"Disable Window Border", {VK_UP, VK_UP, VK_UP, VK_RETURN}, [this] { return Ini(L"window_border") == L"0"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        DialogGuard closed(m_app.Id());
        ASSERT_TRUE(OpenMenu(Open::Tray));
        EXPECT_TRUE(Choose(row.keys));
        EXPECT_TRUE(WaitFor(row.done, 10s));
        PostCommand(m_main, 105);
        EXPECT_EQ(m_app.WaitExit(10s), 0);
    }
}

TEST_F(ContextMenu, ProfileItemSwitchesTheProfile) {
    std::string text =
        "[Program]\r\nzoom=2.000000\r\n"
        "[Profil-3]\r\ncx=640\r\ncy=200\r\nzoom=5.000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\n"
        "close_by_mouse_down=1\r\nalways_hide_by_esc=0\r\n";
    {
        HANDLE file = CreateFileW(m_ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    Start();
    ASSERT_TRUE(OpenMenu(Open::Tray));
    // The profile submenu is the second item; Right opens it on "Default", then three down: Profile-3.
    EXPECT_TRUE(Choose({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return Ini(L"m_profil") == L"3"; }, 10s)) << Ini(L"m_profil");
    // The next save goes to the new profile with its loaded values.
    PostCommand(m_main, 32791);  // full screen
    EXPECT_TRUE(WaitFor([&] { return Ini(L"full_screen", L"Profil-3") == L"1"; }, 10s));
    EXPECT_EQ(Ini(L"zoom", L"Profil-3"), L"5.000000");
    EXPECT_EQ(Ini(L"cx", L"Profil-3"), L"640");
    EXPECT_EQ(Ini(L"full_screen"), L"0");
}

TEST_F(ContextMenu, AProfileSwitchOnAFullDiskLeavesTheFileAsItWas) {
    const std::wstring volume = PreparedFolder("OPTIVANE_SETTINGS_VOLUME");
    ULARGE_INTEGER total{};
    if (volume.empty() || !GetDiskFreeSpaceExW(volume.c_str(), nullptr, &total, nullptr) || total.QuadPart > 131072)
        GTEST_SKIP() << "no small file system prepared";
    for (const std::wstring& name : FolderEntries(volume)) DeleteFileW((volume + L"\\" + name).c_str());
    m_ini = volume + L"\\settings.ini";
    const std::string user = HandKeptSettingsFile();
    ASSERT_TRUE(WriteFileBytes(m_ini, user));
    Start();
    // The profile submenu is the second item; Right opens it on "Default", then n down: Profile-n.
    {
        VolumeFiller filler(volume);
        ASSERT_TRUE(filler.Full());
        ASSERT_TRUE(OpenMenu(Open::Tray));
        EXPECT_TRUE(Choose({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(ReadFileBytes(m_ini) == user) << "the file holds " << ReadFileBytes(m_ini).size() << " bytes";
        EXPECT_EQ(FolderEntries(volume).size(), 2u) << "the file and the filler, nothing of the write";
    }
    ASSERT_TRUE(OpenMenu(Open::Tray));
    EXPECT_TRUE(Choose({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return Ini(L"m_profil") == L"2"; }, 10s));
    std::string expected = user;
    expected.replace(expected.find("m_profil=0"), 10, "m_profil=2");
    EXPECT_TRUE(ReadFileBytes(m_ini) == expected) << "the file holds " << ReadFileBytes(m_ini).size() << " bytes";
    PostCommand(m_main, 105);
    EXPECT_EQ(m_app.WaitExit(10s), 0);
    for (const std::wstring& name : FolderEntries(volume)) DeleteFileW((volume + L"\\" + name).c_str());
}

// The main menu's items as the keyboard walks them from no selection (greyed items and separators
// are passed over): Down once reaches the first of kFromTop, Up once the first of kFromBottom.
const char* const kFromTop[] = {"Language",
                                "Profile",
                                "Homepage",
                                "Donate",
                                "Help",
                                "Hotkey",
                                "Full screen",
                                "Docked view",
                                "Close by Mouse-Click",
                                "Follow the keyboard",
                                "Don't use Esc",
                                "Hide via Esc",
                                "Hide via double ESC"};
const char* const kFromBottom[] = {"Exit",
                                   "Start with Windows",
                                   "Disable Window Border",
                                   "Close this menu",
                                   "Picture",
                                   "Real time + mouse transparency",
                                   "Real time",
                                   "Normal"};
// The "Picture" submenu from the top: Right opens it on its first item.
const char* const kPicture[] = {"Normal colours",     "Inverted colours", "Greyscale",
                                "Inverted greyscale", "Smooth picture",   "Rectangular lens",
                                "Round lens",         "Crosshair",        "Show the pointer"};

int IndexOf(const char* const* names, size_t count, const std::string& name) {
    for (size_t i = 0; i < count; ++i)
        if (name == names[i]) return static_cast<int>(i);
    ADD_FAILURE() << "no menu item " << name;
    return 0;
}

// The keys that choose an item of the main menu, or with `sub` an item of the submenu it opens
// ("Language", "Profile", "Picture"; `sub` counts from that submenu's first item).
std::vector<WORD> KeysFor(const std::string& item, int sub = -1) {
    std::vector<WORD> keys;
    const size_t top = std::size(kFromTop);
    bool fromTop = false;
    for (size_t i = 0; i < top; ++i) fromTop = fromTop || item == kFromTop[i];
    const int index = fromTop ? IndexOf(kFromTop, top, item) : IndexOf(kFromBottom, std::size(kFromBottom), item);
    keys.assign(static_cast<size_t>(index) + 1, fromTop ? VK_DOWN : VK_UP);
    if (sub >= 0) {
        keys.push_back(VK_RIGHT);
        keys.insert(keys.end(), static_cast<size_t>(sub), VK_DOWN);
    }
    keys.push_back(VK_RETURN);
    return keys;
}

// Every item of the menu that changes a setting of the file, chosen as a user chooses it: the file
// holds the new value at once, before anything else is saved.
TEST_F(ContextMenu, EveryItemThatChangesASettingWritesItAtOnce) {
    // English: the language row below chooses German, the first slot.
    ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nlng=1\r\n"));
    Start();
    auto picture = [](const char* name) { return KeysFor("Picture", IndexOf(kPicture, std::size(kPicture), name)); };
    const struct {
        const char* what;
        std::vector<WORD> keys;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* section;
    } rows[] = {
        {"Hide via double ESC", KeysFor("Hide via double ESC"), L"always_hide_by_esc", L"2", L"Program"},
        {"Hide via Esc", KeysFor("Hide via Esc"), L"always_hide_by_esc", L"1", L"Program"},
        {"Don't use Esc", KeysFor("Don't use Esc"), L"always_hide_by_esc", L"0", L"Program"},
        {"Close by Mouse-Click", KeysFor("Close by Mouse-Click"), L"close_by_mouse_down", L"0", L"Program"},
        {"Follow the keyboard", KeysFor("Follow the keyboard"), L"follow", L"1", L"Program"},
        {"Inverted colours", picture("Inverted colours"), L"color_filter", L"1", L"Program"},
        {"Greyscale", picture("Greyscale"), L"color_filter", L"2", L"Program"},
        {"Inverted greyscale", picture("Inverted greyscale"), L"color_filter", L"3", L"Program"},
        {"Normal colours", picture("Normal colours"), L"color_filter", L"0", L"Program"},
        {"Smooth picture", picture("Smooth picture"), L"smoothing", L"1", L"Program"},
        {"Round lens", picture("Round lens"), L"shape", L"1", L"Program"},
        {"Rectangular lens", picture("Rectangular lens"), L"shape", L"0", L"Program"},
        {"Crosshair", picture("Crosshair"), L"crosshair", L"1", L"Program"},
        {"Show the pointer", picture("Show the pointer"), L"pointer", L"1", L"Program"},
        {"Disable Window Border", KeysFor("Disable Window Border"), L"window_border", L"0", L"Program"},
        {"Real time", KeysFor("Real time"), L"zoom_mode", L"1", L"Program"},
        {"Real time + mouse transparency", KeysFor("Real time + mouse transparency"), L"zoom_mode", L"2", L"Program"},
        {"Normal", KeysFor("Normal"), L"zoom_mode", L"0", L"Program"},
        {"Deutsch", KeysFor("Language", 0), L"lng", L"0", L"Program"},
        // The lens settings go to the profile's own section from here on.
        {"Profile-1", KeysFor("Profile", 1), L"m_profil", L"1", L"Program"},
        {"Docked view", KeysFor("Docked view"), L"docked", L"1", L"Profil-1"},
        // Full screen last: a menu walked over the full-screen lens's still picture (with an older
        // menu in it) would not be read right.
        {"Full screen", KeysFor("Full screen"), L"full_screen", L"1", L"Profil-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(Ini(row.key, row.section), row.value);
        ASSERT_TRUE(OpenMenu(Open::Tray));
        ASSERT_TRUE(Choose(row.keys));
        EXPECT_TRUE(WaitFor([&] { return Ini(row.key, row.section) == row.value; }, 10s)) << Ini(row.key, row.section);
        // The next menu opens over the screen, not over a lens's picture that may show an older menu.
        HWND lens = FindWindowOf(L"RealTimeMagnifier1", m_app.Id());
        if (lens && IsVisible(lens)) {
            PostCommand(m_main, 32773);
            EXPECT_TRUE(WaitFor([&] { return !IsVisible(lens); }, 10s));
        }
    }
}

TEST_F(ContextMenu, AutostartItemWritesAndRemovesTheRunValue) {
    Start();
    std::wstring value;
    ASSERT_FALSE(ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", value));
    ASSERT_TRUE(OpenMenu(Open::Tray));
    EXPECT_TRUE(Choose({VK_UP, VK_UP, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", value); }, 10s));
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(ProgramPath().c_str(), MAX_PATH, full, nullptr);
    EXPECT_EQ(value, L"\"" + std::wstring(full) + L"\" -bg");

    ASSERT_TRUE(OpenMenu(Open::Tray));
    EXPECT_TRUE(Choose({VK_UP, VK_UP, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return !ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", value); }, 10s));
}

TEST_F(ContextMenu, LanguageItemStoresTheLanguageAndTheNextMenuSpeaksIt) {
    Start();
    // Another process cannot read the program's menus under Wine; their size shows the texts changed.
    auto menuSize = [&] {
        EXPECT_TRUE(OpenMenu(Open::Tray));
        const RECT area = Menus().empty() ? RECT{} : WindowRect(Menus().front());
        EXPECT_TRUE(Choose({VK_ESCAPE}));
        return SIZE{area.right - area.left, area.bottom - area.top};
    };
    const SIZE english = menuSize();

    ASSERT_TRUE(OpenMenu(Open::Tray));
    // The language submenu is the first item; Right opens it on "Deutsch".
    EXPECT_TRUE(Choose({VK_DOWN, VK_RIGHT, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return Ini(L"lng") == L"0"; }, 10s)) << Ini(L"lng");
    const SIZE german = menuSize();
    EXPECT_NE(german.cx, english.cx);
    EXPECT_EQ(german.cy, english.cy);

    ASSERT_TRUE(OpenMenu(Open::Tray));
    // "Deutsch" is greyed now; the next item is "Englisch".
    EXPECT_TRUE(Choose({VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return Ini(L"lng") == L"1"; }, 10s)) << Ini(L"lng");
    const SIZE back = menuSize();
    EXPECT_EQ(back.cx, english.cx);
}

// A visible top-level window whose title contains the text.
HWND WindowTitled(const wchar_t* part) {
    struct Search {
        const wchar_t* part;
        HWND found;
    } search{part, nullptr};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(w) && WindowTitle(w).find(s->part) != std::wstring::npos) s->found = w;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(ContextMenu, TranslateWritesTheTemplateAndOpensIt) {
    // The program's temporary folder is the test's own.
    const std::wstring temp = m_folder + L"\\temp\\";
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
    wchar_t oldTmp[MAX_PATH] = {};
    wchar_t oldTemp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH);
    GetEnvironmentVariableW(L"TEMP", oldTemp, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    Start();
    SetEnvironmentVariableW(L"TMP", oldTmp);
    SetEnvironmentVariableW(L"TEMP", oldTemp);

    // A fresh prefix knows no editor for ".txt": give the user one, Wine's own, for this test.
    HKEY txt = nullptr;
    bool ownAssociation = false;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, KEY_READ, &txt) == ERROR_SUCCESS) {
        RegCloseKey(txt);
    } else if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &txt, nullptr) ==
               ERROR_SUCCESS) {
        const wchar_t kind[] = L"txtfile";
        RegSetValueExW(txt, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kind), sizeof(kind));
        RegCloseKey(txt);
        ownAssociation = true;
    }

    EXPECT_TRUE(OpenMenu(Open::Tray));
    // In the language submenu Up wraps from the first item to "Load from File", then "Translate".
    EXPECT_TRUE(Choose({VK_DOWN, VK_RIGHT, VK_UP, VK_UP, VK_RETURN}));
    const std::wstring path = temp + L"translate_Optivane.txt";
    std::string bytes;
    EXPECT_TRUE(WaitFor([&] { return (bytes = ReadFileBytes(path)).size() > 3000; }, 10s));

    // The editor the shell opened on it.
    HWND editor = nullptr;
    WaitFor([&] { return (editor = WindowTitled(L"translate_Optivane")) != nullptr; }, 20s);
    EXPECT_NE(editor, nullptr) << "no editor shows the template";
    if (editor) {
        DWORD editorPid = 0;
        GetWindowThreadProcessId(editor, &editorPid);
        PostMessageW(editor, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(editor); }, 10s));
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, editorPid)) {
            if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    if (ownAssociation) RegDeleteKeyW(HKEY_CLASSES_ROOT, L".txt");

    ASSERT_EQ(bytes.size() % 2, 0u);
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    const std::wstring header =
        L"\uFEFFPlease don't forget to write in e-mail subject: Strings for Optivane " OPTIVANE_BUILD_VERSION
        L" Language:xxxxxx\r\n"
        L"Please send the string list back to me";
    EXPECT_EQ(text.substr(0, header.size()), header);
    // After the request, a blank line, then the English section as decoded: from its header's line feed.
    const size_t english = text.find(L"\r\n\r\n\nTranslatorName=\r\nTranslatorURL=\r\n0=English\r\n");
    EXPECT_NE(english, std::wstring::npos);
    EXPECT_NE(text.find(L"\r\n22=Exit\r\n", english), std::wstring::npos);
    EXPECT_NE(text.find(L"\r\n[Help]\r\n", english), std::wstring::npos);
    EXPECT_NE(text.find(L"\r\n152=Profile\r\n", english), std::wstring::npos);
    // Every line ends with CR LF, except the header line of the English section, cut before it; the
    // file ends with two empty lines.
    for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 1))
        if (at != english + 4) EXPECT_EQ(text[at - 1], L'\r') << "line feed at " << at;
    EXPECT_EQ(text.substr(text.size() - 6), L"\r\n\r\n\r\n");
    EXPECT_EQ(text.find(L"##"), std::wstring::npos);
}

// A visible dialog of the process, with the title when one is given.
HWND DialogOf(DWORD pid, const wchar_t* title) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsVisible(w) && (!title || WindowTitle(w) == title)) return w;
    }
    return nullptr;
}

// The width of a text in the system's menu font.
int MenuTextWidth(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return 0;
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}

TEST_F(ContextMenu, ATranslationWithAMebibyteTextStillLetsTheMenuOpen) {
    // "Exit" becomes one text of 2^20 code units.
    const std::wstring file = m_folder + L"\\huge.txt";
    {
        const std::wstring text = L"\uFEFFTranslatorName=someone\r\n22=" + std::wstring(1 << 20, L'W') + L"\r\n";
        std::string bytes;
        for (wchar_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        std::ofstream(file.c_str(), std::ios::binary) << bytes;
    }
    Start();
    const SIZE before = [&] {
        EXPECT_TRUE(OpenMenu(Open::Tray));
        const RECT area = Menus().empty() ? RECT{} : WindowRect(Menus().front());
        EXPECT_TRUE(Choose({VK_ESCAPE}));
        return SIZE{area.right - area.left, area.bottom - area.top};
    }();

    // "Load from File (Unicode)": the open dialog takes the path as typed, the report box follows.
    DialogGuard closed(m_app.Id());
    ASSERT_TRUE(OpenMenu(Open::Tray));
    EXPECT_TRUE(Choose({VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN}));
    HWND open = nullptr;
    HWND field = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (open = DialogOf(m_app.Id(), nullptr)) && (field = FileNameField(open)); }, 20s));
    for (wchar_t c : file) SendMessageW(field, WM_CHAR, c, 1);
    PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
    HWND report = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (report = DialogOf(m_app.Id(), L"Translate")) != nullptr; }, 20s));
    PostMessageW(report, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return DialogOf(m_app.Id(), nullptr) == nullptr; }, 10s));

    // The menu opens again, as tall as before, and wider by no more than 255 of the text's letters
    // in the menu font: its last item, the long text, still ends the program.
    ASSERT_TRUE(OpenMenu(Open::Tray));
    const RECT area = Menus().empty() ? RECT{} : WindowRect(Menus().front());
    EXPECT_EQ(area.bottom - area.top, before.cy);
    EXPECT_GT(area.right - area.left, before.cx);
    EXPECT_LE(area.right - area.left, before.cx + MenuTextWidth(std::wstring(255, L'W')));
    std::printf("menu width %ld before, %ld with the long text\n", before.cx, area.right - area.left);
    EXPECT_TRUE(Choose({VK_UP, VK_RETURN}));
    EXPECT_EQ(m_app.WaitExit(10s), 0);
}

// The menu opened over a shown lens stays above it while it is open; when it closes, the lens is
// a top-most window again.
TEST_F(ContextMenu, TheLensNeverCoversTheOpenMenu) {
    WritePrivateProfileStringW(L"Program", L"cx", L"1200", m_ini.c_str());
    WritePrivateProfileStringW(L"Program", L"cy", L"700", m_ini.c_str());
    Start();
    MovePointer(400, 300);
    PostCommand(m_main, 32773);
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", m_app.Id(), 10s);
    ASSERT_TRUE(WaitFor([&] { return lens && IsVisible(lens); }, 10s));
    ASSERT_TRUE(OpenMenu(Open::Tray));
    HWND menu = Menu();
    ASSERT_NE(menu, nullptr);
    const RECT area = WindowRect(menu);
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    const RECT lensArea = WindowRect(lens);
    ASSERT_TRUE(PtInRect(&lensArea, centre)) << "the menu opens over the lens";
    EXPECT_TRUE(WaitFor([&] { return WindowFromPoint(centre) == menu; }, 5s));
    // Many refreshes later, still the menu's.
    EXPECT_FALSE(WaitFor([&] { return WindowFromPoint(centre) != menu; }, 1s));
    EXPECT_TRUE(IsVisible(lens));
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitFor([&] { return VisibleMenus() == 0; }, 10s));
    EXPECT_TRUE(WaitFor([&] { return (GetWindowLongW(lens, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 10s));
    EXPECT_TRUE(WaitFor([&] { return WindowFromPoint(centre) == lens; }, 10s));
}
}  // namespace
