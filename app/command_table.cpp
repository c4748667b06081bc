#include "app/command_table.h"

#include <iterator>

#include "app/app_state.h"
#include "app/help_win.h"
#include "app/web_address.h"
#include "keyboard/hotkey_dialog.h"
#include "lang/language_archive.h"
#include "lang/menu.h"
#include "lang/menu_win.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "platform/shell_library.h"
#include "platform/string_resource.h"
#include "resources/resource.h"
#include "settings/autostart_entry_win.h"
#include "settings/ini_names.h"
#include "settings/settings_store.h"

namespace {

constexpr Answer kDefault = std::nullopt;

void SetLanguage(int index) {
    g_currentLanguage = index;
    WriteProgramInt(kKeyLanguage, index);
}

void OpenWebPage(int textId) {
    const wchar_t* address = GetLanguageText(textId);
    // A translation file can replace these texts: open web addresses only, never a program.
    if (IsWebAddress(address)) ShellOpen(address);
}

void SetHotkey(HWND window) {
    // The help screen names the hotkey: shown, it is painted again with the new one.
    if (ShowHotkeyDialog(g_instance, window) == IDOK) InvalidateRect(window, nullptr, FALSE);
}

void ToggleAutostart() {
    g_autostart = !g_autostart;
    const WideString name = ProgramNameResource(g_instance);
    if (g_autostart)
        EnableAutostart(GetModuleHandleW(nullptr), name);
    else
        DisableAutostart(name);
}

using enum CommandPlace;
constexpr unsigned kLastFilter = ID_COLOR_FILTER_FIRST + kColorFilterCount - 1;

// The language range first: an id in it sets the language and finds nothing else.
const Command kCommands[] = {
    {ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, L"ID_LANGUAGE_FIRST + n", MainWindow, kDefault,
     [](HWND, int n) { SetLanguage(n); }},
    {IDM_EXIT, IDM_EXIT, L"IDM_EXIT", MainWindow, kDefault, [](HWND window, int) { DestroyWindow(window); }},
    {ID_SHOW_HIDE, ID_SHOW_HIDE, L"ID_SHOW_HIDE", MainWindow, kDefault, [](HWND, int) { g_lens.ShowOrHide(); }},
    {ID_HOMEPAGE, ID_HOMEPAGE, L"ID_HOMEPAGE", MainWindow, 0, [](HWND, int) { OpenWebPage(kTextHomepageAddress); }},
    {ID_HELP, ID_HELP, L"ID_HELP", MainWindow, kDefault, [](HWND window, int) { ShowHelpScreen(window); }},
    {ID_SET_HOTKEY, ID_SET_HOTKEY, L"ID_SET_HOTKEY", MainWindow, kDefault, [](HWND w, int) { SetHotkey(w); }},
    {ID_AUTOSTART, ID_AUTOSTART, L"ID_AUTOSTART", MainWindow, kDefault, [](HWND, int) { ToggleAutostart(); }},
    {ID_SET_MODE1, ID_SET_MODE3, L"ID_SET_MODE1 + n", MainWindow, kDefault, [](HWND, int n) { g_lens.SetMode(n); }},
    {ID_DONATE, ID_DONATE, L"ID_DONATE", MainWindow, 0, [](HWND, int) { OpenWebPage(kTextDonateAddress); }},
    {ID_FULL_SCREEN, ID_FULL_SCREEN, L"ID_FULL_SCREEN", MainWindow, 0, [](HWND, int) { g_lens.ToggleFullScreen(); }},
    {ID_DOCKED, ID_DOCKED, L"ID_DOCKED", MainWindow, 0, [](HWND, int) { g_lens.ToggleDocked(); }},
    {ID_WINDOW_BORDER, ID_WINDOW_BORDER, L"ID_WINDOW_BORDER", MainWindow, 0, [](HWND, int) { g_lens.ToggleBorder(); }},
    {ID_TRANSLATE, ID_TRANSLATE, L"ID_TRANSLATE", MainWindow, kDefault, [](HWND, int) { ExportTranslationTemplate(); }},
    {ID_ZOOM_IN, ID_ZOOM_IN, L"ID_ZOOM_IN", MainWindow, kDefault, [](HWND, int) { g_lens.ZoomIn(); }},
    {ID_ZOOM_OUT, ID_ZOOM_OUT, L"ID_ZOOM_OUT", MainWindow, kDefault, [](HWND, int) { g_lens.ZoomOut(); }},
    {ID_LOAD_LANGUAGE, ID_LOAD_LANGUAGE, L"ID_LOAD_LANGUAGE", MainWindow, kDefault,
     [](HWND, int) { LoadTranslationWithReport(); }},
    {ID_MODE_FIRST, ID_MODE_FIRST + 2, L"ID_MODE_FIRST + n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.RequestMode(n); }},
    {ID_CLOSE_BY_MOUSE, ID_CLOSE_BY_MOUSE, L"ID_CLOSE_BY_MOUSE", ContextMenu, kDefault,
     [](HWND, int) { g_lens.ToggleCloseByClick(); }},
    {ID_FOLLOW_KEYBOARD, ID_FOLLOW_KEYBOARD, L"ID_FOLLOW_KEYBOARD", ContextMenu, kDefault,
     [](HWND, int) { g_lens.ToggleFollowKeyboard(); }},
    {ID_ESC_MODE_FIRST, ID_ESC_MODE_FIRST + 2, L"ID_ESC_MODE_FIRST + n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ChooseEscSetting(n); }},
    {ID_COLOR_FILTER_FIRST, kLastFilter, L"ID_COLOR_FILTER_FIRST + n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ChooseColorFilter(n); }},
    {ID_SMOOTHING, ID_SMOOTHING, L"ID_SMOOTHING", ContextMenu, kDefault, [](HWND, int) { g_lens.ToggleSmoothing(); }},
    {ID_SHAPE_FIRST, ID_SHAPE_FIRST + 1, L"ID_SHAPE_FIRST + n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ChooseShape(n); }},
    {ID_CROSSHAIR, ID_CROSSHAIR, L"ID_CROSSHAIR", ContextMenu, kDefault, [](HWND, int) { g_lens.ToggleCrosshair(); }},
    {ID_POINTER, ID_POINTER, L"ID_POINTER", ContextMenu, kDefault, [](HWND, int) { g_lens.TogglePointer(); }},
    {ID_PROFILE_FIRST, ID_PROFILE_LAST, L"ID_PROFILE_FIRST + n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ApplyProfile(n); }},
};

}  // namespace

const Command* FindCommand(unsigned id) {
    for (const Command& command : kCommands)
        if (id >= command.first && id <= command.last) return &command;
    return nullptr;
}

Answer RunMainWindowCommand(HWND window, unsigned id) {
    const Command* command = FindCommand(id);
    if (!command || command->place != CommandPlace::MainWindow) return kDefault;
    command->run(window, static_cast<int>(id - command->first));
    return command->answer;
}
