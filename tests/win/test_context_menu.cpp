// The context menu's Win32 side: menus built from the model and read back, the failed export,
// translations loaded through the real open dialog, and what a chosen command does (those show
// windows: Screen suites).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/menu_commands.h"
#include "driver.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "lang/menu.h"
#include "lang/menu_win.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "one_lens.h"
#include "settings/profile_win.h"
#include "settings/settings_store.h"

using namespace e2e;

namespace {

std::unique_ptr<LanguageArchive> BuiltArchive() {
    auto archive = std::make_unique<LanguageArchive>();
    const std::wstring exe = ProgramPath();
    EXPECT_TRUE(!exe.empty() && LoadLanguageArchiveFrom(exe.c_str(), *archive)) << "OPTIVANE_EXE";
    return archive;
}

ContextMenuState StateOf(const LanguageArchive& archive, int language) {
    ContextMenuState state;
    AddArchiveLanguages(state, archive);
    state.currentLanguage = language;
    state.profileDefaultCaption = archive.Lookup(151, language);
    state.profileCaptionStem = archive.Lookup(152, language);
    state.programName = L"Optivane";
    state.version = L"5.88.1";
    state.hotkey = L"L-Win+ESC";
    state.currentProfile = 2;
    state.escSetting = 1;
    state.text = [&archive, language](int id) { return archive.Lookup(id, language); };
    return state;
}

struct ReadItem {
    std::wstring text;
    UINT id = 0;
    UINT type = 0;
    UINT state = 0;
    HMENU submenu = nullptr;
};

ReadItem ReadBack(HMENU menu, int position) {
    wchar_t text[512] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 511;
    ReadItem item;
    EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) << "position " << position;
    item.text = text;
    item.id = info.wID;
    item.type = info.fType;
    item.state = info.fState;
    item.submenu = info.hSubMenu;
    return item;
}

TEST(ContextMenuWin, MenusReadBackAsBuilt) {
    auto archive = BuiltArchive();
    UniqueMenu menu = CreateMenuFromItems(BuildContextMenu(StateOf(*archive, 1)));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu.get()), 32);

    struct Row {
        int position;
        const wchar_t* text;
        UINT id;
        UINT state;
        bool separator;
    };
    const Row rows[] = {
        {1, L"", 0, 0, true},
        {4, L"Homepage - More Freeware", 32775, MFS_UNCHECKED, false},
        {7, L"Help (Optivane 5.88.1)", 32776, 0, false},
        {10, L"Full-Screen (On/Off)\tF11", 32791, 0, false},
        {12, L"Close by Mouse-Click ", 20012, MFS_CHECKED, false},
        {13, L"Follow the keyboard", 20016, 0, false},
        {15, L"Don't use Esc (real time)", 20013, 0, false},
        {16, L"Hide via Esc (Real time)", 20014, MFS_CHECKED, false},
        {19, L"Optivane (On/Off)\tL-Win+ESC", 32773, 0, false},
        {21, L"Optivane 5.88.1 Options:", 0, MFS_GRAYED | MFS_DISABLED, false},
        {22, L"Normal  \tF2", 11110, MFS_CHECKED, false},
        {24, L"Real time + mouse transparency (working mode) \tF4", 11112, 0, false},
        {27, L"Close this menu", 0, 0, false},
        {29, L"Start with Windows", 32778, 0, false},
        {31, L"Exit", 105, 0, false},
    };
    for (const Row& row : rows) {
        ReadItem item = ReadBack(menu.get(), row.position);
        EXPECT_EQ(item.submenu, nullptr) << "position " << row.position;
        EXPECT_EQ((item.type & MFT_SEPARATOR) != 0, row.separator) << "position " << row.position;
        if (row.separator) continue;
        EXPECT_EQ(item.text, row.text) << "position " << row.position;
        EXPECT_EQ(item.id, row.id) << "position " << row.position;
        EXPECT_EQ(item.state & (MFS_CHECKED | MFS_GRAYED | MFS_DISABLED), row.state) << "position " << row.position;
    }

    ReadItem languages = ReadBack(menu.get(), 0);
    EXPECT_EQ(languages.text, L"Language");
    ASSERT_NE(languages.submenu, nullptr);
    ASSERT_EQ(GetMenuItemCount(languages.submenu), 31);
    ReadItem german = ReadBack(languages.submenu, 0);
    EXPECT_EQ(german.text, L"Deutsch\tGerman / 100 %");
    EXPECT_EQ(german.id, 33000u);
    EXPECT_EQ(german.state & (MFS_GRAYED | MFS_DISABLED), 0u);
    ReadItem english = ReadBack(languages.submenu, 1);
    EXPECT_EQ(english.text, L"Englisch\tEnglish / 100 %");
    EXPECT_EQ(english.state & (MFS_GRAYED | MFS_DISABLED | MFS_CHECKED), static_cast<UINT>(MFS_GRAYED | MFS_DISABLED));
    EXPECT_EQ(ReadBack(languages.submenu, 27).id, 33027u);
    EXPECT_NE(ReadBack(languages.submenu, 28).type & MFT_SEPARATOR, 0u);
    EXPECT_EQ(ReadBack(languages.submenu, 29).text, L"Translate");
    EXPECT_EQ(ReadBack(languages.submenu, 29).id, 33101u);
    EXPECT_EQ(ReadBack(languages.submenu, 30).text, L"Load from File (Unicode)");
    EXPECT_EQ(ReadBack(languages.submenu, 30).id, 33121u);

    ReadItem profiles = ReadBack(menu.get(), 2);
    EXPECT_EQ(profiles.text, L"Profile");
    ASSERT_NE(profiles.submenu, nullptr);
    ASSERT_EQ(GetMenuItemCount(profiles.submenu), 6);
    const wchar_t* captions[] = {L"Default", L"Profile-1", L"Profile-2", L"Profile-3", L"Profile-4", L"Profile-5"};
    for (int p = 0; p < 6; ++p) {
        ReadItem item = ReadBack(profiles.submenu, p);
        EXPECT_EQ(item.text, captions[p]);
        EXPECT_EQ(item.id, 33110u + p);
        EXPECT_EQ((item.state & MFS_CHECKED) != 0, p == 2) << "profile " << p;
    }
}

// The "Picture" submenu under the modes: the filters with radio marks, the current one checked,
// and "Smooth picture" with an ordinary check; then the two shapes as radio items and the crosshair
// as a check.
TEST(ContextMenuWin, PictureSubmenuHasRadioFiltersAndTheSmoothingCheck) {
    auto archive = BuiltArchive();
    ContextMenuState state = StateOf(*archive, 1);
    state.colorFilter = 2;
    state.smoothing = 1;
    state.shape = 1;
    state.pointer = 1;
    UniqueMenu menu = CreateMenuFromItems(BuildContextMenu(state));
    ASSERT_TRUE(menu);
    ReadItem picture = ReadBack(menu.get(), 25);
    EXPECT_EQ(picture.text, L"Picture");
    ASSERT_NE(picture.submenu, nullptr);
    ASSERT_EQ(GetMenuItemCount(picture.submenu), 12);
    const wchar_t* texts[] = {L"Normal colours", L"Inverted colours", L"Greyscale", L"Inverted greyscale"};
    for (int filter = 0; filter < 4; ++filter) {
        ReadItem item = ReadBack(picture.submenu, filter);
        EXPECT_EQ(item.text, texts[filter]);
        EXPECT_EQ(item.id, 20020u + filter);
        EXPECT_NE(item.type & MFT_RADIOCHECK, 0u) << "filter " << filter;
        EXPECT_EQ((item.state & MFS_CHECKED) != 0, filter == 2) << "filter " << filter;
    }
    EXPECT_NE(ReadBack(picture.submenu, 4).type & MFT_SEPARATOR, 0u);
    ReadItem smooth = ReadBack(picture.submenu, 5);
    EXPECT_EQ(smooth.text, L"Smooth picture");
    EXPECT_EQ(smooth.id, 20024u);
    EXPECT_EQ(smooth.type & MFT_RADIOCHECK, 0u);
    EXPECT_NE(smooth.state & MFS_CHECKED, 0u);
    const struct {
        int position;
        const wchar_t* text;
        UINT id;
        bool radio, checked;
    } later[] = {{7, L"Rectangular lens", 20025, true, false},
                 {8, L"Round lens", 20026, true, true},
                 {10, L"Crosshair", 20027, false, false},
                 {11, L"Show the pointer", 20028, false, true}};
    for (const auto& row : later) {
        ReadItem item = ReadBack(picture.submenu, row.position);
        EXPECT_EQ(item.text, row.text);
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ((item.type & MFT_RADIOCHECK) != 0, row.radio) << row.position;
        EXPECT_EQ((item.state & MFS_CHECKED) != 0, row.checked) << row.position;
    }
    for (int position : {6, 9}) EXPECT_NE(ReadBack(picture.submenu, position).type & MFT_SEPARATOR, 0u) << position;
}

TEST(ContextMenuWin, GermanTextsAndTheGreyedGermanItem) {
    auto archive = BuiltArchive();
    UniqueMenu menu = CreateMenuFromItems(BuildContextMenu(StateOf(*archive, 0)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ReadBack(menu.get(), 31).text, archive->Entry(0, 22));
    EXPECT_NE(ReadBack(menu.get(), 31).text, L"Exit");
    HMENU languages = ReadBack(menu.get(), 0).submenu;
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(ReadBack(languages, 0).state & (MFS_GRAYED | MFS_DISABLED), static_cast<UINT>(MFS_GRAYED | MFS_DISABLED));
    EXPECT_EQ(ReadBack(languages, 1).state & (MFS_GRAYED | MFS_DISABLED), 0u);
}

TEST(ContextMenuWin, DeveloperMarkerInTheCurrentFolder) {
    std::wstring folder = MakeTempFolder(L"marker");
    ASSERT_FALSE(folder.empty());
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    const bool before = DeveloperMarkerPresent();
    { std::ofstream((folder + L"\\AtlMiscX.cpp").c_str()) << "\n"; }
    const bool after = DeveloperMarkerPresent();
    SetCurrentDirectoryW(previous);
    RemoveTree(folder);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

// A top-level dialog of this process with the title, or null.
HWND OwnDialog(const wchar_t* title) {
    HWND dialog = FindWindowOf(L"#32770", GetCurrentProcessId());
    for (; dialog; dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(dialog, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(dialog) && (!title || WindowTitle(dialog) == title))
            return dialog;
    }
    return nullptr;
}

// Drives the dialogs that the test thread sits in: types a path into the open dialog and confirms
// it, then reads and closes the "Translate" box if one comes within the deadline.
class DialogDriver {
public:
    DialogDriver(std::wstring path, Millis reportDeadline) : m_path(std::move(path)) {
        m_thread = std::thread([this, reportDeadline] { Run(reportDeadline); });
    }
    ~DialogDriver() {
        if (m_thread.joinable()) m_thread.join();
    }
    void Join() { m_thread.join(); }
    bool typed = false;
    bool reported = false;
    std::wstring report;

private:
    void Run(Millis reportDeadline) {
        HWND open = nullptr;
        HWND field = nullptr;
        if (!WaitFor([&] { return (open = OwnDialog(nullptr)) && (field = FileNameField(open)); }, 20s)) return;
        for (wchar_t c : m_path) SendMessageW(field, WM_CHAR, c, 1);
        typed = true;
        PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = OwnDialog(L"Translate")) != nullptr; }, reportDeadline)) return;
        wchar_t text[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 2048);
        report = text;
        reported = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    std::wstring m_path;
    std::thread m_thread;
};

std::string Utf16(const std::wstring& text) {
    std::string bytes;
    for (wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A translation of every English text except the given ids, with the texts "T<id>".
std::wstring TranslationWithout(const LanguageArchive& archive, const std::vector<int>& missing) {
    std::wstring text = L"\uFEFFPlease don't forget\r\nTranslatorName=someone\r\n";
    for (int id = 0; id < kTextIds; ++id) {
        const wchar_t* english = archive.Entry(kEnglishSlot, id);
        if (!english || !*english) continue;
        bool skip = false;
        for (int m : missing) skip = skip || m == id;
        if (!skip) text += std::to_wstring(id) + L"=T" + std::to_wstring(id) + L"\r\n";
    }
    return text;
}

class ScreenTranslationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"translation");
        ASSERT_FALSE(m_folder.empty());
        m_path = m_folder + L"\\mine.txt";
    }
    void TearDown() override { RemoveTree(m_folder); }
    void Write(const std::wstring& text) {
        std::ofstream out(m_path.c_str(), std::ios::binary | std::ios::trunc);
        out << Utf16(text);
    }
    std::wstring m_folder;
    std::wstring m_path;
};

TEST_F(ScreenTranslationDialog, CompleteFileReportsAHundredPercent) {
    auto archive = BuiltArchive();
    Write(TranslationWithout(*archive, {}));
    DialogDriver driver(m_path, 20s);
    EXPECT_TRUE(LoadTranslationWithReport(*archive));
    driver.Join();
    EXPECT_TRUE(driver.typed);
    EXPECT_EQ(driver.report, L"100 %");
    EXPECT_STREQ(archive->Lookup(22, 1), L"T22");
}

TEST_F(ScreenTranslationDialog, AFirstLineRightAfterTheByteOrderMarkCounts) {
    auto archive = BuiltArchive();
    // Every English id, the lowest but 0 on the file's first line (a line without digits would read
    // as id 0 anyway), 0 last.
    std::wstring text = L"\uFEFF";
    int first = 0;
    for (int id = 1; id < kTextIds; ++id) {
        const wchar_t* english = archive->Entry(kEnglishSlot, id);
        if (!english || !*english) continue;
        if (!first) first = id;
        text += std::to_wstring(id) + L"=T" + std::to_wstring(id) + L"\r\n";
    }
    ASSERT_GT(first, 0);
    Write(text + L"0=T0\r\n");
    DialogDriver driver(m_path, 20s);
    EXPECT_TRUE(LoadTranslationWithReport(*archive));
    driver.Join();
    EXPECT_EQ(driver.report, L"100 %");
    EXPECT_EQ(std::wstring(archive->Lookup(first, 1)), L"T" + std::to_wstring(first));
    EXPECT_STREQ(archive->Lookup(0, 1), L"T0");
}

TEST_F(ScreenTranslationDialog, TwelveMissingIdsAndTheMenuAfterwards) {
    auto archive = BuiltArchive();
    // The English texts of the first nine missing ids, as the program's English section has them.
    const std::vector<int> missing = {6, 7, 8, 9, 11, 12, 14, 15, 16, 18, 20, 21};
    Write(TranslationWithout(*archive, missing));
    DialogDriver driver(m_path, 20s);
    EXPECT_TRUE(LoadTranslationWithReport(*archive));
    driver.Join();
    // All English texts but twelve are translated (56 English texts give 78 %, 72 give 83 %).
    int english = 0;
    for (int id = 0; id < kTextIds; ++id)
        english += archive->Entry(kEnglishSlot, id) && *archive->Entry(kEnglishSlot, id);
    ASSERT_GT(english, 12);
    EXPECT_EQ(driver.report, std::to_wstring((english - 12) * 100 / english) +
                                 L" %\n\nmiss:\n6=Close this menu\n7=Start with Windows\n8=Normal \n9=Real time\n"
                                 L"11=Homepage - More Freeware\n12=Donate - Help support my work!\n14=Help\n"
                                 L"15=Full-Screen (On/Off)\tF11\n16=Close by Mouse-Click \n..and..\n18,20,21,");

    // The menu now takes its texts from the file, whatever the language; lacking ids show the marker.
    UniqueMenu menu = CreateMenuFromItems(BuildContextMenu(StateOf(*archive, 0)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(ReadBack(menu.get(), 31).text, L"T22");
    EXPECT_EQ(ReadBack(menu.get(), 29).text, L"?.Str.?");
    EXPECT_EQ(ReadBack(menu.get(), 2).text, L"T152");
    EXPECT_EQ(ReadBack(menu.get(), 7).text, L"?.Str.? (Optivane 5.88.1)");
}

TEST_F(ScreenTranslationDialog, UnreadableFileChangesNothingAndShowsNothing) {
    auto archive = BuiltArchive();
    Write(TranslationWithout(*archive, {}));
    // Held open without sharing: the program cannot read it.
    HANDLE held = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DialogDriver driver(m_path, 3s);
    EXPECT_FALSE(LoadTranslationWithReport(*archive));
    driver.Join();
    CloseHandle(held);
    EXPECT_TRUE(driver.typed);
    EXPECT_FALSE(driver.reported) << "report: " << std::string(driver.report.begin(), driver.report.end());
    EXPECT_FALSE(archive->TranslationLoaded());
    EXPECT_STREQ(archive->Lookup(22, 1), L"Exit");
}

// The temporary folder of this process set to another one for the test's duration.
class TempFolderOverride {
public:
    explicit TempFolderOverride(const std::wstring& folder) {
        m_hadTmp = GetEnvironmentVariableW(L"TMP", m_tmp, MAX_PATH) > 0;
        m_hadTemp = GetEnvironmentVariableW(L"TEMP", m_temp, MAX_PATH) > 0;
        SetEnvironmentVariableW(L"TMP", folder.c_str());
        SetEnvironmentVariableW(L"TEMP", folder.c_str());
    }
    ~TempFolderOverride() {
        SetEnvironmentVariableW(L"TMP", m_hadTmp ? m_tmp : nullptr);
        SetEnvironmentVariableW(L"TEMP", m_hadTemp ? m_temp : nullptr);
    }

private:
    wchar_t m_tmp[MAX_PATH] = {};
    wchar_t m_temp[MAX_PATH] = {};
    bool m_hadTmp = false;
    bool m_hadTemp = false;
};

TEST(ScreenTranslationExport, FileThatCannotBeCreatedIsReported) {
    auto archive = BuiltArchive();
    std::wstring folder = MakeTempFolder(L"export");
    ASSERT_FALSE(folder.empty());
    const std::wstring missingFolder = folder + L"\\not-there\\";
    std::wstring report;
    bool written = true;
    {
        TempFolderOverride temp(missingFolder);
        std::thread closer([&] {
            HWND box = nullptr;
            if (!WaitFor([&] { return (box = OwnDialog(L"Translate")) != nullptr; }, 20s)) return;
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            report = text;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        written = ExportTranslationTemplate(*archive, L"Optivane");
        closer.join();
    }
    RemoveTree(folder);
    EXPECT_FALSE(written);
    // The path, then the system's reason on a line of its own.
    const std::wstring path = missingFolder + L"translate_Optivane.txt";
    ASSERT_GT(report.size(), path.size() + 1) << "no reason given";
    EXPECT_EQ(report.substr(0, path.size() + 1), path + L"\n");
    EXPECT_EQ(report.find(L'\n', path.size() + 1), std::wstring::npos);
    std::printf("export error box: %ls\n", report.c_str());
}

}  // namespace

namespace {

// A window that records the WM_COMMAND ids it receives.
std::vector<unsigned> g_received;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_COMMAND) g_received.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

class ScreenMenuChoice : public ::testing::Test {
protected:
    void SetUp() override {
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_folder = MakeTempFolder(L"choice");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_ini.c_str(), 1024);
        m_savedProfile = g_currentProfile;
        g_currentProfile = 0;
        ASSERT_TRUE(LoadLanguageArchiveFrom(ProgramPath().c_str()));
        m_savedLanguage = g_currentLanguage;
        g_currentLanguage = 1;
        ASSERT_NE(EnsureLens(), nullptr);
        ChangeLensSettings([&](LensSettings& s) {
            s.closeByClick = 1;
            s.escSetting = 0;
        });
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OptivaneMenuChoiceTest";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        g_received.clear();
    }
    void TearDown() override {
        if (m_window) DestroyWindow(m_window);
        g_lens.Hide();
        g_lens.SetMode(0);
        MSG msg;
        while (PeekMessageW(&msg, g_lens.Window(), 0, 0, PM_REMOVE)) {
        }
        ChangeLensSettings([&](LensSettings& s) {
            s.closeByClick = 1;
            s.escSetting = 0;
        });
        g_currentProfile = m_savedProfile;
        g_currentLanguage = m_savedLanguage;
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        RemoveTree(m_folder);
    }
    std::wstring Ini(const wchar_t* key, const wchar_t* section = L"Program") { return ReadIni(m_ini, section, key); }

    std::wstring m_folder;
    std::wstring m_ini;
    wchar_t m_savedPath[1024] = {};
    int m_savedProfile = 0;
    int m_savedLanguage = 1;
    HWND m_window = nullptr;
};

TEST_F(ScreenMenuChoice, SettledInTheMenuOrForwarded) {
    // A mode item: the mode's caption, the lens hidden until its posted mode change shows it again.
    EXPECT_EQ(CarryOutMenuCommand(m_window, 11111), 1);
    EXPECT_STREQ(g_lens.Caption(), L"Mode: Real time");
    EXPECT_TRUE(WaitFor(
        [] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return g_lens.Mode() == 1 && g_lens.Visible();
        },
        10s));
    EXPECT_EQ(Ini(L"zoom_mode"), L"1");

    EXPECT_EQ(CarryOutMenuCommand(m_window, 20012), 1);  // close-by-click: inverted and saved
    EXPECT_EQ(g_lens.Settings().closeByClick, 0);
    EXPECT_EQ(Ini(L"close_by_mouse_down"), L"0");

    EXPECT_EQ(CarryOutMenuCommand(m_window, 20016), 1);  // following the keyboard: turned on and saved
    EXPECT_EQ(g_lens.Settings().follow, 1);
    EXPECT_EQ(Ini(L"follow"), L"1");
    EXPECT_EQ(CarryOutMenuCommand(m_window, 20016), 1);
    EXPECT_EQ(g_lens.Settings().follow, 0);
    EXPECT_EQ(Ini(L"follow"), L"0");

    EXPECT_EQ(CarryOutMenuCommand(m_window, 20015), 1);  // Esc: set and saved
    EXPECT_EQ(g_lens.Settings().escSetting, 2);
    EXPECT_EQ(Ini(L"always_hide_by_esc"), L"2");

    EXPECT_EQ(CarryOutMenuCommand(m_window, 33114), 1);  // profile 4
    EXPECT_EQ(g_currentProfile, 4);
    EXPECT_EQ(Ini(L"m_profil"), L"4");

    EXPECT_EQ(CarryOutMenuCommand(m_window, 0), 0);  // dismissed, or "Close this menu"
    EXPECT_EQ(CarryOutMenuCommand(m_window, -1), 0);
    EXPECT_TRUE(g_received.empty());

    // Everything else goes to the main window, handled there before the call returns.
    for (unsigned id : {105u, 32773u, 32776u, 33000u, 33101u, 33121u, 32792u})
        EXPECT_EQ(CarryOutMenuCommand(m_window, static_cast<int>(id)), 0) << id;
    EXPECT_EQ(g_received, (std::vector<unsigned>{105, 32773, 32776, 33000, 33101, 33121, 32792}));
}

}  // namespace
