#include "app/menu_commands.h"

#include "app/app_state.h"
#include "app/command_table.h"
#include "base/program_name.h"
#include "keyboard/hotkey.h"
#include "lang/language_archive.h"
#include "lang/menu_win.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "platform/layered_window.h"
#include "settings/profile_win.h"
#include "version.h"

ContextMenuState CurrentMenuState() {
    // The profile captions follow the current language.
    g_profileDefaultCaption = GetLanguageText(kTextProfileDefault);
    g_profileCaptionStem = GetLanguageText(kTextProfileStem);

    const LensSettings lens = g_lens.Settings();
    ContextMenuState state;
    AddArchiveLanguages(state, TheLanguageArchive());
    state.currentLanguage = g_currentLanguage;
    state.mode = lens.mode;
    state.border = lens.border;
    state.closeByClick = lens.closeByClick;
    state.escSetting = lens.escSetting;
    state.follow = lens.follow;
    state.autostart = g_autostart;
    state.currentProfile = g_currentProfile;
    state.colorFilter = lens.colorFilter;
    state.smoothing = lens.smoothing;
    state.shape = lens.shape;
    state.crosshair = lens.crosshair;
    state.pointer = lens.pointer;
    state.docked = lens.docked;
    state.profileDefaultCaption = g_profileDefaultCaption.Chars();
    state.profileCaptionStem = g_profileCaptionStem.Chars();
    state.layeredWindows = LayeredWindows().setAttributes != nullptr;
    state.developerMarker = DeveloperMarkerPresent();
    state.programName = kProgramName;
    state.version = OPTIVANE_VERSION_TEXT;
    state.hotkey = HotkeyInForce(g_hotkey).Chars();
    state.text = [](int id) { return GetLanguageText(id); };
    return state;
}

int CarryOutMenuCommand(HWND window, int command) {
    if (command <= 0) return 0;
    const Command* found = FindCommand(static_cast<unsigned>(command));
    if (found && found->place == CommandPlace::ContextMenu) {
        found->run(window, command - static_cast<int>(found->first));
        return 1;
    }
    SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return 0;
}

int ShowContextMenu(HWND window) {
    const int command = TrackMenuItems(window, BuildContextMenu(CurrentMenuState()));
    return CarryOutMenuCommand(window, command);
}
