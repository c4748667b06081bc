#include "app/command_table.h"

#include <iterator>

#include "app/app_state.h"
#include "app/web_address.h"
#include "keyboard/hotkey_dialog.h"
#include "lang/context_menu.h"
#include "lang/language_archive.h"
#include "lang/menu_model.h"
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

void ShowHelp(HWND window) {
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetFocus(window);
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
    {ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, L"language n", MainWindow, kDefault, [](HWND, int n) { SetLanguage(n); }},
    {IDM_EXIT, IDM_EXIT, L"exit", MainWindow, kDefault, [](HWND window, int) { DestroyWindow(window); }},
    {ID_SHOW_HIDE, ID_SHOW_HIDE, L"show or hide", MainWindow, kDefault, [](HWND, int) { g_lens.ShowOrHide(); }},
    {ID_HOMEPAGE, ID_HOMEPAGE, L"home page", MainWindow, 0, [](HWND, int) { OpenWebPage(kTextHomepageAddress); }},
    {ID_HELP, ID_HELP, L"help screen", MainWindow, kDefault, [](HWND window, int) { ShowHelp(window); }},
    {ID_SET_HOTKEY, ID_SET_HOTKEY, L"hotkey", MainWindow, kDefault,
     [](HWND w, int) { ShowHotkeyDialog(g_instance, w); }},
    {ID_AUTOSTART, ID_AUTOSTART, L"start with Windows", MainWindow, kDefault, [](HWND, int) { ToggleAutostart(); }},
    {ID_SET_MODE1, ID_SET_MODE3, L"mode n", MainWindow, kDefault, [](HWND, int n) { g_lens.SetMode(n); }},
    {ID_DONATE, ID_DONATE, L"donation page", MainWindow, 0, [](HWND, int) { OpenWebPage(kTextDonateAddress); }},
    {ID_FULL_SCREEN, ID_FULL_SCREEN, L"full screen", MainWindow, 0, [](HWND, int) { g_lens.ToggleFullScreen(); }},
    {ID_WINDOW_BORDER, ID_WINDOW_BORDER, L"window border", MainWindow, 0, [](HWND, int) { g_lens.ToggleBorder(); }},
    {ID_TRANSLATE, ID_TRANSLATE, L"translate", MainWindow, kDefault, [](HWND, int) { ExportTranslationTemplate(); }},
    {ID_ZOOM_IN, ID_ZOOM_IN, L"zoom in", MainWindow, kDefault, [](HWND, int) { g_lens.ZoomIn(); }},
    {ID_ZOOM_OUT, ID_ZOOM_OUT, L"zoom out", MainWindow, kDefault, [](HWND, int) { g_lens.ZoomOut(); }},
    {ID_LOAD_LANGUAGE, ID_LOAD_LANGUAGE, L"load a translation", MainWindow, kDefault,
     [](HWND, int) { LoadTranslationWithReport(); }},
    {ID_MODE_FIRST, ID_MODE_FIRST + 2, L"mode n", ContextMenu, kDefault, [](HWND, int n) { g_lens.RequestMode(n); }},
    {ID_CLOSE_BY_MOUSE, ID_CLOSE_BY_MOUSE, L"close by click", ContextMenu, kDefault,
     [](HWND, int) { g_lens.ToggleCloseByClick(); }},
    {ID_FOLLOW_KEYBOARD, ID_FOLLOW_KEYBOARD, L"follow the keyboard", ContextMenu, kDefault,
     [](HWND, int) { g_lens.ToggleFollowKeyboard(); }},
    {ID_ESC_MODE_FIRST, ID_ESC_MODE_FIRST + 2, L"Esc setting n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ChooseEscSetting(n); }},
    {ID_COLOR_FILTER_FIRST, kLastFilter, L"colour filter n", ContextMenu, kDefault,
     [](HWND, int n) { g_lens.ChooseColorFilter(n); }},
    {ID_SMOOTHING, ID_SMOOTHING, L"smoothing", ContextMenu, kDefault, [](HWND, int) { g_lens.ToggleSmoothing(); }},
    {ID_SHAPE_FIRST, ID_SHAPE_FIRST + 1, L"shape n", ContextMenu, kDefault, [](HWND, int n) { g_lens.ChooseShape(n); }},
    {ID_CROSSHAIR, ID_CROSSHAIR, L"crosshair", ContextMenu, kDefault, [](HWND, int) { g_lens.ToggleCrosshair(); }},
    {ID_POINTER, ID_POINTER, L"pointer", ContextMenu, kDefault, [](HWND, int) { g_lens.TogglePointer(); }},
    {ID_PROFILE_FIRST, ID_PROFILE_LAST, L"profile n", ContextMenu, kDefault,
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
