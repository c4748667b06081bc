#include "keyboard/hotkey_dialog.h"

#include "keyboard/hotkey.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "resources/resource.h"
#include "settings/ini_names.h"
#include "settings/settings_store.h"

namespace {

// Language texts of the modifier list, by list position.
constexpr int kModifierTextIds[] = {kTextModifierLeftWin,   kTextModifierRightWin, kTextModifierCtrlAlt,
                                    kTextModifierAltGr,     kTextModifierCtrl,     kTextModifierAlt,
                                    kTextModifierRightCtrl, kTextModifierDisabled};
constexpr int kEscIndex = kKeyNameCount - 1;

LRESULT SendItem(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessageW(dialog, id, message, wParam, lParam);
}

void InsertText(HWND dialog, int id, int position, const wchar_t* text) {
    SendItem(dialog, id, CB_INSERTSTRING, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
}

BOOL OnInitDialog(HWND dialog) {
    // Inserted by position, so the lists keep this order even though they are sorted lists.
    SendItem(dialog, IDC_MODIFIER_LIST, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 8; ++i) InsertText(dialog, IDC_MODIFIER_LIST, i, GetLanguageText(kModifierTextIds[i]));
    SendItem(dialog, IDC_MODIFIER_LIST, CB_SETCURSEL, 0, 0);

    SendItem(dialog, IDC_KEY_LIST, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kKeyNameCount; ++i) {
        wchar_t name[kKeyNameSize];
        KeyNameAt(i, name);
        InsertText(dialog, IDC_KEY_LIST, i, name);
    }
    SendItem(dialog, IDC_KEY_LIST, CB_SETCURSEL, kEscIndex, 0);

    // The stored text as it is, without the default the start-up applies to short texts.
    const WideString stored = ReadProgramString(kKeyHotkey);
    const HotkeyDisplay display = ParseHotkeyForDisplay(stored);
    // A prefix search that ignores case and leaves the selection alone when nothing matches.
    if (display.keyName[0]) {
        SendItem(dialog, IDC_KEY_LIST, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(display.keyName));
    }
    SendItem(dialog, IDC_MODIFIER_LIST, CB_SETCURSEL, static_cast<WPARAM>(display.listPosition), 0);
    return FALSE;
}

BOOL OnOk(HWND dialog) {
    const int position = static_cast<int>(SendItem(dialog, IDC_MODIFIER_LIST, CB_GETCURSEL, 0, 0));
    wchar_t key[16] = {};
    const LRESULT keyIndex = SendItem(dialog, IDC_KEY_LIST, CB_GETCURSEL, 0, 0);
    const LRESULT keyLength = SendItem(dialog, IDC_KEY_LIST, CB_GETLBTEXTLEN, static_cast<WPARAM>(keyIndex), 0);
    if (keyIndex != CB_ERR && keyLength >= 0 && keyLength < 16) {
        SendItem(dialog, IDC_KEY_LIST, CB_GETLBTEXT, static_cast<WPARAM>(keyIndex), reinterpret_cast<LPARAM>(key));
    }
    const WideString text = FormatHotkey(position, key);
    WriteProgramString(kKeyHotkey, text);
    // The hook reads the record at every event: the new hotkey works from the next key on.
    ParseHotkey(text, g_hotkey);
    g_hotkey.modifierMask = ModifierMask(g_hotkey.modifierCode);
    EndDialog(dialog, IDOK);
    return TRUE;
}

BOOL OnCancel(HWND dialog) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
}

BOOL OnCommand(HWND dialog, int id) {
    switch (id) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        default: return FALSE;
    }
}

}  // namespace

INT_PTR ShowHotkeyDialog(HINSTANCE instance, HWND owner) {
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_HOTKEY), owner, HotkeyDialogProc, 0);
}

INT_PTR CALLBACK HotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) noexcept {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
        default: return FALSE;
    }
}
