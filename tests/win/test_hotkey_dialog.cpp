// The hotkey dialog from the program's own resources, on a real settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/hotkey.h"
#include "keyboard/hotkey_dialog.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "resources/resource.h"
#include "settings/settings_store.h"

namespace {

// The modifier list in English (language texts 134 to 140 and 145).
const wchar_t* const kEnglishModifiers[] = {
    L"Left Windows key", L"Right Windows key", L"Ctrl + Alt", L"Alt-Gr", L"Ctrl", L"Alt", L"Right Ctrl", L"Disabled"};

// Turns the OPTIVANE_EXE path into a Windows path: "/build/app.exe" becomes "Z:\build\app.exe",
// the drive under which Wine shows the Unix root. A path without a leading slash gets no drive. An
// unset variable gives an empty string, which SetUp reports.
std::wstring ProgramFile() {
    const char* exe = std::getenv("OPTIVANE_EXE");
    if (!exe) return L"";
    std::wstring path;
    if (exe[0] == '/') path = L"Z:";
    for (const char* p = exe; *p; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

std::wstring ComboText(HWND combo, int index) {
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return L"<none>";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Gives -1 when nothing is selected. The tests start their variables at -2, so a leftover -2 means
// that the action never ran.
int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// What the test does with the dialog once it is open; it must close the dialog.
std::function<void(HWND)> g_onDialog;
HWND g_seenDialog = nullptr;

// Callback for EnumThreadWindows; #32770 is the system's class for dialog boxes. A modal dialog is
// shown only after its WM_INITDIALOG handler has returned, so waiting for visibility means waiting
// until the lists are set up.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        // FALSE ends the enumeration and keeps the first match.
        return FALSE;
    }
    return TRUE;
}

// Called by the message loop that the modal dialog runs inside ShowHotkeyDialog, which is how the
// test gets control while that call blocks. Ticks that find no visible dialog leave the timer
// running for another try.
void CALLBACK PollForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    // The timer goes before the action runs; otherwise a later tick could run the action on the
    // same dialog again.
    KillTimer(nullptr, timer);
    g_seenDialog = dialog;
    g_onDialog(dialog);
}

// Gives each test an owner window, an empty settings file of its own and a known live hotkey. The
// settings path, the language and the hotkey are globals of the program, so they are set here and
// put back in TearDown.
class ScreenHotkeyDialog : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring exe = ProgramFile();
        ASSERT_FALSE(exe.empty()) << "OPTIVANE_EXE is not set";
        // Mapped as data only: the resources can be read, but none of the program's code runs.
        m_module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr);
        // The dialog's texts come from the program's archive, in English.
        ASSERT_TRUE(LoadLanguageArchiveFrom(exe.c_str()));
        m_savedLanguage = g_currentLanguage;
        g_currentLanguage = kEnglishSlot;

        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        wchar_t file[MAX_PATH] = {};
        // With 0 as the number, GetTempFileNameW picks an unused name and also creates the file,
        // so it exists from here on and TearDown has to delete it.
        ASSERT_NE(GetTempFileNameW(folder, L"hkd", 0, file), 0u);
        m_ini = file;
        wcscpy_s(SettingsPath, m_ini.c_str());

        m_owner = CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_savedHotkey = g_hotkey;
        g_hotkey = HotkeyBinding{};
        // The default hotkey, aimed at the owner window. The OK test later checks that target.
        ApplyStoredHotkey(L"L-Win+ESC", m_owner, g_hotkey);
        g_seenDialog = nullptr;
    }

    // GoogleTest calls this even when an assertion stopped SetUp half way, hence the checks before
    // the window, the file and the module are released.
    void TearDown() override {
        g_hotkey = m_savedHotkey;
        if (m_owner) DestroyWindow(m_owner);
        if (!m_ini.empty()) DeleteFileW(m_ini.c_str());
        SettingsPath[0] = L'\0';
        g_currentLanguage = m_savedLanguage;
        if (m_module) FreeLibrary(m_module);
    }

    // A null text removes the key, which is how a test case asks for "nothing stored".
    void Store(const wchar_t* text) { WritePrivateProfileStringW(L"Program", L"hk_new", text, m_ini.c_str()); }

    // The default "<absent>" tells a missing key from one stored with an empty value.
    std::wstring Stored() const {
        wchar_t text[1024] = {};
        GetPrivateProfileStringW(L"Program", L"hk_new", L"<absent>", text, 1024, m_ini.c_str());
        return text;
    }

    // Whether the settings store reads this file: the stored-text checks need it.
    bool SettingsStoreReads() {
        // Writes with the system call and reads back through the program's own function, so a
        // mismatch shows that the two don't use the same file.
        Store(L"R-Win+A");
        bool reads = ReadProgramString(L"hk_new") == L"R-Win+A";
        // A null key name deletes the whole section, so the probe value isn't left for the test
        // proper.
        WritePrivateProfileStringW(L"Program", nullptr, nullptr, m_ini.c_str());
        return reads;
    }

    // Opens the dialog over the owner, lets action run on it, and returns the dialog's result.
    INT_PTR Run(std::function<void(HWND)> action) {
        // The action must be in place before the timer starts. ShowHotkeyDialog returns only once
        // the dialog has closed, so an action that doesn't close it leaves the test hanging.
        g_onDialog = std::move(action);
        SetTimer(nullptr, 0, 10, PollForDialog);
        INT_PTR result = ShowHotkeyDialog(m_module, m_owner);
        // The actions capture locals of the calling test by reference, so none may stay behind
        // after the run.
        g_onDialog = nullptr;
        return result;
    }

    HMODULE m_module = nullptr;
    int m_savedLanguage = kEnglishSlot;
    std::wstring m_ini;
    HWND m_owner = nullptr;
    HotkeyBinding m_savedHotkey;
};

// A name or ordinal field of a dialog template; moves the reader past it.
std::wstring ReadNameOrOrdinal(const WORD*& p) {
    // In a dialog template, a first word of 0xFFFF means that an ordinal follows in the next word;
    // anything else starts a zero-terminated string.
    if (*p == 0xFFFF) {
        const WORD ordinal = p[1];
        p += 2;
        // The predefined control classes are stored as ordinals. Others keep their number, so the
        // icon's resource 107 reads as "#107".
        switch (ordinal) {
            case 0x0080: return L"Button";
            case 0x0082: return L"Static";
            case 0x0085: return L"ComboBox";
            default: return L"#" + std::to_wstring(ordinal);
        }
    }
    std::wstring text;
    while (*p) text += static_cast<wchar_t>(*p++);
    // Steps over the terminator. For an empty field this is the whole move: one word.
    ++p;
    return text;
}

// The expected values of one control, with position and size in dialog units.
struct TemplateItem {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    std::wstring className;
    std::wstring text;
};

TEST_F(ScreenHotkeyDialog, TemplateInTheProgramsResources) {
    HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(IDD_HOTKEY), MAKEINTRESOURCEW(5));  // RT_DIALOG
    ASSERT_NE(found, nullptr);
    const auto* dialog = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(m_module, found)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style,
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SYSMODAL | DS_CENTER | DS_SETFONT));
    EXPECT_EQ(dialog->dwExtendedStyle, 0u);
    EXPECT_EQ(dialog->x, 22);
    EXPECT_EQ(dialog->y, 17);
    EXPECT_EQ(dialog->cx, 230);
    EXPECT_EQ(dialog->cy, 33);
    // Fatal on a mismatch, because the loop below walks exactly four items through raw memory.
    ASSERT_EQ(dialog->cdit, 4);
    // The fields after the fixed header vary in length and have to be read in order: menu, class,
    // title and, because of DS_SETFONT, point size and typeface.
    const WORD* p = reinterpret_cast<const WORD*>(dialog + 1);
    EXPECT_EQ(ReadNameOrOrdinal(p), L"");  // no menu
    EXPECT_EQ(ReadNameOrOrdinal(p), L"");  // the dialog class
    EXPECT_EQ(ReadNameOrOrdinal(p), L"HotKey ;)");
    EXPECT_EQ(*p++, 8);  // points
    EXPECT_EQ(ReadNameOrOrdinal(p), L"MS Sans Serif");

    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Under CBS_SORT, CB_ADDSTRING sorts while CB_INSERTSTRING keeps the given position. The next
    // test expects an order that isn't alphabetical, so the style and the way of filling belong
    // together.
    const DWORD list = child | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
    const TemplateItem expected[] = {
        {child | SS_ICON, 9, 4, 21, 20, 2, L"Static", L"#107"},
        {list, 44, 9, 89, 92, 1002, L"ComboBox", L""},
        {list, 140, 9, 36, 142, 1003, L"ComboBox", L""},
        {child | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 189, 6, 31, 15, IDOK, L"Button", L"OK"},
    };
    for (size_t i = 0; i < 4; ++i) {
        // Each item starts on a four-byte boundary: an address ending in 0x12 moves up to 0x14,
        // and one ending in 0x14 stays.
        p = reinterpret_cast<const WORD*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t{3});
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        EXPECT_EQ(item->style, expected[i].style) << "item " << i;
        EXPECT_EQ(item->x, expected[i].x) << "item " << i;
        EXPECT_EQ(item->y, expected[i].y) << "item " << i;
        EXPECT_EQ(item->cx, expected[i].cx) << "item " << i;
        EXPECT_EQ(item->cy, expected[i].cy) << "item " << i;
        EXPECT_EQ(item->id, expected[i].id) << "item " << i;
        p = reinterpret_cast<const WORD*>(item + 1);
        // The class is read first and the text second, each by its own statement, since every read
        // moves p.
        EXPECT_EQ(_wcsicmp(ReadNameOrOrdinal(p).c_str(), expected[i].className.c_str()), 0) << "item " << i;
        EXPECT_EQ(ReadNameOrOrdinal(p), expected[i].text) << "item " << i;
        EXPECT_EQ(*p, 0) << "item " << i;  // no creation data
        p += 1;
    }
}

TEST_F(ScreenHotkeyDialog, ListsInTheirOrderAndTheDefaultSelection) {
    std::vector<std::wstring> modifiers;
    std::vector<std::wstring> keys;
    int modifier = -2;
    int key = -2;
    std::wstring title;
    HWND owner = nullptr;
    // Everything is copied out while the dialog lives and compared after Run, when its windows are
    // gone.
    INT_PTR result = Run([&](HWND dialog) {
        HWND modifierList = GetDlgItem(dialog, 1002);
        HWND keyList = GetDlgItem(dialog, 1003);
        for (int i = 0; i < SendMessageW(modifierList, CB_GETCOUNT, 0, 0); ++i)
            modifiers.push_back(ComboText(modifierList, i));
        for (int i = 0; i < SendMessageW(keyList, CB_GETCOUNT, 0, 0); ++i) keys.push_back(ComboText(keyList, i));
        modifier = Selection(modifierList);
        key = Selection(keyList);
        wchar_t text[64] = {};
        GetWindowTextW(dialog, text, 64);
        title = text;
        owner = GetWindow(dialog, GW_OWNER);
        // Posted rather than sent, so the timer callback has returned before the dialog handles
        // the close.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(title, L"HotKey ;)");
    EXPECT_EQ(owner, m_owner);
    ASSERT_EQ(modifiers.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(modifiers[i], kEnglishModifiers[i]) << "row " << i;
    // 26 letters, 10 digits, 12 function keys and three more make 51, so ESC, the last, is index
    // 50.
    ASSERT_EQ(keys.size(), 51u);
    std::wstring all;
    for (const std::wstring& k : keys) all += k + L" ";
    EXPECT_EQ(all,
              L"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 "
              L"F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 + - ESC ");
    // Nothing stored: the default hotkey's entries.
    EXPECT_EQ(modifier, 0);
    EXPECT_EQ(key, 50);
    EXPECT_EQ(Stored(), L"<absent>");
}

TEST_F(ScreenHotkeyDialog, PreselectsTheStoredHotkey) {
    ASSERT_TRUE(SettingsStoreReads());
    struct Case {
        const wchar_t* stored;
        int modifier;
        const wchar_t* key;
    };
    // The modifier numbers are rows of kEnglishModifiers. The stored names differ from the shown
    // ones: "R-Ctrl" selects row 6, "Right Ctrl".
    const Case cases[] = {
        {L"ab", 0, L"B"},           // too short for the hotkey, still the key part "b"
        {L"R-Win+A", 1, L"A"},      // found after wrapping round to the first item
        {L"Ctrl+F1", 4, L"F1"},     // the first prefix match, not F10
        {L"L-Win+esc", 0, L"ESC"},  // case is ignored
        {L"Alt++", 5, L"+"},       {L"Ctrl-Alt+F12", 2, L"F12"}, {L"Alt-Gr+-", 3, L"-"},
        {L"R-Ctrl+9", 6, L"9"},    {L"Disabled+ESC", 7, L"ESC"}, {L"L-Win+!", 0, L"ESC"},  // no match keeps ESC
        {L"L-Win", 0, L"ESC"},                                                             // a bare name: no key part
        {L"Win+X", 0, L"ESC"},  // no known name: key part "in+X", which matches nothing
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        Store(cases[i].stored);
        int modifier = -2;
        std::wstring key;
        INT_PTR result = Run([&](HWND dialog) {
            modifier = Selection(GetDlgItem(dialog, 1002));
            HWND keyList = GetDlgItem(dialog, 1003);
            key = ComboText(keyList, Selection(keyList));
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, IDCANCEL) << "row " << i;
        EXPECT_EQ(modifier, cases[i].modifier) << "row " << i;
        EXPECT_EQ(key, cases[i].key) << "row " << i;
        // Opening and cancelling must not rewrite the text, not even its case: "L-Win+esc" stays
        // as it is.
        EXPECT_EQ(Stored(), cases[i].stored) << "row " << i;
    }
}

TEST_F(ScreenHotkeyDialog, OkStoresTheChoiceAndChangesTheLiveHotkeyAtOnce) {
    struct Case {
        const wchar_t* stored;
        int modifier;  // -1: leave the preselection
        int key;
        const wchar_t* text;
        int32_t code;
        int32_t virtualKey;
        int32_t mask;
    };
    // Key indices follow the list order: F1 is 26 + 10 = 36, so F12 is 47 and ESC is 50. The first
    // row changes no selection and still stores "ESC" in capitals. "Disabled" keeps its key but
    // has no modifier mask.
    const Case cases[] = {
        {L"L-Win+esc", -1, -1, L"L-Win+ESC", 0, 0x1B, 0x01},     {nullptr, 2, 47, L"Ctrl-Alt+F12", 2, 0x7B, 0x24},
        {L"Ctrl-Alt+F12", 7, 50, L"Disabled+ESC", 100, 0x1B, 0}, {L"L-Win+ESC", 3, 49, L"Alt-Gr+-", 3, 0x2D, 0x08},
        {L"L-Win+ESC", 1, 48, L"R-Win++", 1, 0x2B, 0x02},
    };
    ASSERT_TRUE(SettingsStoreReads());
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        Store(c.stored);
        // Back to the default before each row, so the values checked below can't be left over from
        // the row before.
        ApplyStoredHotkey(L"L-Win+ESC", m_owner, g_hotkey);
        INT_PTR result = Run([&](HWND dialog) {
            // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog can learn of this choice only by
            // asking the lists.
            if (c.modifier >= 0) SendDlgItemMessageW(dialog, 1002, CB_SETCURSEL, static_cast<WPARAM>(c.modifier), 0);
            if (c.key >= 0) SendDlgItemMessageW(dialog, 1003, CB_SETCURSEL, static_cast<WPARAM>(c.key), 0);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(result, IDOK) << "row " << i;
        EXPECT_EQ(Stored(), c.text) << "row " << i;
        EXPECT_EQ(g_hotkey.modifierCode, c.code) << "row " << i;
        EXPECT_EQ(g_hotkey.key, c.virtualKey) << "row " << i;
        EXPECT_EQ(g_hotkey.modifierMask, c.mask) << "row " << i;
        // A new key combination must leave the command and the target window alone.
        EXPECT_EQ(g_hotkey.command, 32773) << "row " << i;
        EXPECT_EQ(g_hotkey.target, m_owner) << "row " << i;
    }
}

TEST_F(ScreenHotkeyDialog, CancelChangesNothing) {
    Store(L"Ctrl+F1");
    ApplyStoredHotkey(L"Ctrl+F1", m_owner, g_hotkey);
    const HotkeyBinding before = g_hotkey;
    // The Escape key and the caption's close button both cancel.
    const UINT ways[] = {WM_COMMAND, WM_CLOSE};
    for (size_t i = 0; i < 2; ++i) {
        // Selects "Disabled" and "A", which both differ from the stored Ctrl+F1, so a cancel that
        // still applied the choice would be noticed.
        INT_PTR result = Run([&](HWND dialog) {
            SendDlgItemMessageW(dialog, 1002, CB_SETCURSEL, 7, 0);
            SendDlgItemMessageW(dialog, 1003, CB_SETCURSEL, 0, 0);
            // The second way goes through the system command, as the caption button does: SC_CLOSE
            // becomes WM_CLOSE, which the dialog manager turns into IDCANCEL.
            if (ways[i] == WM_COMMAND)
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            else
                PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        EXPECT_EQ(result, IDCANCEL) << "row " << i;
        EXPECT_EQ(Stored(), L"Ctrl+F1") << "row " << i;
        EXPECT_EQ(g_hotkey.modifierCode, before.modifierCode) << "row " << i;
        EXPECT_EQ(g_hotkey.key, before.key) << "row " << i;
        EXPECT_EQ(g_hotkey.modifierMask, before.modifierMask) << "row " << i;
    }
}

}  // namespace
