#include "app/menu_commands.h"

#include "app/app_state.h"
#include "base/program_name.h"
#include "keyboard/hotkey.h"
#include "lang/context_menu.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "platform/layered_window.h"
#include "settings/profile_win.h"
#include "settings/settings_store.h"
#include "version.h"

ContextMenuState CurrentMenuState() {
    // The profile captions follow the current language.
    g_profileDefaultCaption = GetLanguageText(kTextProfileDefault);
    g_profileCaptionStem = GetLanguageText(kTextProfileStem);

    ContextMenuState state;
    AddArchiveLanguages(state, TheLanguageArchive());
    state.currentLanguage = g_currentLanguage;
    state.mode = g_lens.m_mode;
    state.border = g_lens.m_border;
    state.closeByClick = g_lens.m_closeByClick;
    state.escSetting = g_lens.m_escSetting;
    state.follow = g_lens.m_follow;
    state.autostart = g_autostart;
    state.currentProfile = g_currentProfile;
    state.colorFilter = g_lens.m_colorFilter;
    state.smoothing = g_lens.m_smoothing;
    state.shape = g_lens.m_shape;
    state.crosshair = g_lens.m_crosshair;
    state.pointer = g_lens.m_pointer;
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
    const MenuChoice choice = ClassifyMenuCommand(command);
    switch (choice.action) {
        case MenuAction::None: return 0;
        case MenuAction::Mode: g_lens.RequestMode(choice.value); return 1;
        case MenuAction::CloseByClick:
            g_lens.m_closeByClick = !g_lens.m_closeByClick;
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::FollowKeyboard:
            g_lens.SetFollow(!g_lens.m_follow);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::EscSetting:
            // Written with the next save of the lens settings.
            g_lens.m_escSetting = choice.value;
            return 1;
        case MenuAction::Profile:
            g_lens.SetSettings(SelectProfile(ID_PROFILE_FIRST + static_cast<UINT>(choice.value), g_lens.Settings()));
            return 1;
        case MenuAction::ColorFilter:
            g_lens.SetColorFilter(choice.value);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::Smoothing:
            g_lens.SetSmoothing(g_lens.m_smoothing ? 0 : 1);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::Shape:
            g_lens.SetShape(choice.value);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::Crosshair:
            g_lens.SetCrosshair(g_lens.m_crosshair ? 0 : 1);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::Pointer:
            g_lens.SetPointer(g_lens.m_pointer ? 0 : 1);
            SaveProfileSettings(g_lens.Settings());
            return 1;
        case MenuAction::Forward: SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(choice.value), 0); return 0;
    }
    return 0;
}

int ShowContextMenu(HWND window) {
    const int command = TrackMenuItems(window, BuildContextMenu(CurrentMenuState()));
    return CarryOutMenuCommand(window, command);
}
