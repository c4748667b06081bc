#include "app/main_window.h"

#include <shellapi.h>

#include <optional>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/help_win.h"
#include "app/menu_commands.h"
#include "app/system_tray_win.h"
#include "app/tray_event.h"
#include "app/web_address.h"
#include "base/program_name.h"
#include "base/window_messages.h"
#include "keyboard/hotkey_dialog.h"
#include "keyboard/hotkey_win.h"
#include "lang/context_menu.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "platform/gdi_handles.h"
#include "platform/shell_library.h"
#include "platform/string_resource.h"
#include "resources/resource.h"
#include "settings/autostart_entry_win.h"
#include "settings/ini_names.h"
#include "settings/profile_win.h"
#include "settings/settings_path_win.h"
#include "settings/settings_store.h"

namespace {

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

void Repaint(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    RedrawWindow(window, &client, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void SetLanguage(int index) {
    g_currentLanguage = index;
    WriteProgramInt(kKeyLanguage, index);
}

void OpenWebPage(int textId) {
    const wchar_t* address = GetLanguageText(textId);
    // A translation file can replace these texts: open web addresses only, never a program.
    if (IsWebAddress(address)) ShellOpen(address);
}

void InstallTrayIcon(HWND window) {
    Tray().SetOwner(window);
    Tray().Install(IDI_OPTIVANE, kProgramName, 1);
}

LRESULT OnCreate(HWND window) {
    // The window is there for everyone to find; the settings file gets its final test value before
    // any setting is read or written.
    FinishSettingsFile();
    g_mainWindow = window;
    if (!g_lens.m_hwnd) {
        LoadCurrentProfileNumber();
        g_lens.m_width = 700;
        g_lens.m_height = 300;
        g_lens.SetSettings(LoadProfileSettings(g_lens.Settings()));
        LoadHotkey(window);
        // Without "-bg" the show command below is the first message the lens meets.
        g_lens.Create(700, 300, g_lens.m_zoom, window, BackgroundStart == 0);
    }
    if (BackgroundStart == 0) PostMessageW(window, WM_COMMAND, ID_SHOW_HIDE, 0);
    // The tray icon is added right after the first show of the lens. Adding it loads the shell's
    // library and those it brings, which takes longer than all the rest of the way to the lens.
    PostMessageW(window, WM_INSTALL_TRAY_ICON, 0, 0);
    return 0;
}

LRESULT OnPaint(HWND window) {
    PaintDc paint(window);
    PaintHelp(paint.get(), window);
    return 0;
}

// Keys of the help screen by their physical state; the first one down decides. E, D, T, H and L
// answer 0 themselves, every other press goes on to the lens keys and, unhandled there, to
// DefWindowProcW. T and H stop here: in the lens T would go on to save the lens picture (a Save
// dialog nobody asked for while the help screen goes to the notification area), and H would open
// the hotkey dialog a second time once the first is closed.
std::optional<LRESULT> OnKeyDown(HWND window, WPARAM wParam) {
    if (KeyDown('E')) {
        SetLanguage(1);
        Repaint(window);
        return 0;
    }
    if (KeyDown('D')) {
        SetLanguage(0);
        Repaint(window);
        return 0;
    }
    if (KeyDown('T')) {
        Tray().HideToTray();
        return 0;
    }
    if (KeyDown('H')) {
        SendMessageW(window, WM_COMMAND, ID_SET_HOTKEY, 0);
        return 0;
    }
    if (KeyDown('L')) {
        ShowContextMenu(window);
        Repaint(window);
        return 0;
    }
    if (KeyDown(VK_ESCAPE)) DestroyWindow(window);
    if (g_lens.OnKey(wParam)) return 1;
    return std::nullopt;
}

// Returns true when the command answers 0 itself instead of going on to DefWindowProcW.
bool OnCommand(HWND window, unsigned id) {
    if (IsLanguageCommand(id)) {
        SetLanguage(LanguageOfCommand(id));
        return false;
    }
    switch (id) {
        case IDM_EXIT: DestroyWindow(window); return false;
        case ID_SHOW_HIDE:
            if (g_lens.m_visible)
                g_lens.Hide();
            else
                g_lens.Show();
            return false;
        case ID_HOMEPAGE: OpenWebPage(kTextHomepageAddress); return true;
        case ID_HELP:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            SetFocus(window);
            return false;
        case ID_SET_HOTKEY: ShowHotkeyDialog(g_instance, window); return false;
        case ID_AUTOSTART: {
            g_autostart = !g_autostart;
            const WideString name = ProgramNameResource(g_instance);
            if (g_autostart)
                EnableAutostart(GetModuleHandleW(nullptr), name);
            else
                DisableAutostart(name);
            return false;
        }
        case ID_SET_MODE1: g_lens.SetMode(0); return false;
        case ID_SET_MODE2: g_lens.SetMode(1); return false;
        case ID_SET_MODE3: g_lens.SetMode(2); return false;
        case ID_DONATE: OpenWebPage(kTextDonateAddress); return true;
        case ID_FULL_SCREEN:
            g_lens.ToggleFullScreen();
            SaveProfileSettings(g_lens.Settings());
            return true;
        case ID_WINDOW_BORDER:
            g_lens.m_border = !g_lens.m_border;
            g_lens.ApplyBorder();
            SaveProfileSettings(g_lens.Settings());
            return true;
        case ID_TRANSLATE: ExportTranslationTemplate(); return false;
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT:
            if (!g_lens.m_visible) g_lens.Show();
            g_lens.StepZoom(id == ID_ZOOM_IN ? +1 : -1);
            return false;
        case ID_LOAD_LANGUAGE: LoadTranslationWithReport(); return false;
        default: return false;
    }
}

LRESULT OnTrayCallback(HWND window, LPARAM lParam) {
    switch (DecideTrayEvent(lParam)) {
        case TrayEventAction::ShowHide: PostMessageW(window, WM_COMMAND, ID_SHOW_HIDE, 0); break;
        case TrayEventAction::ContextMenu: ShowContextMenu(window); break;
        case TrayEventAction::None: break;
    }
    return 0;
}

// Broadcast by a shell that has just started, for example after a crash of the old one.
const UINT TaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

}  // namespace

std::optional<LRESULT> AnswerMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == InstanceMessage) {
        Tray().Remove();
        InstallTrayIcon(window);
        PostMessageW(g_mainWindow, WM_COMMAND, ID_SHOW_HIDE, 0);
        return std::nullopt;
    }
    // The new shell has no icon yet: add it at once instead of at the watcher's next probe.
    if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) {
        Tray().RefreshNow();
        return 0;
    }
    switch (message) {
        case WM_CREATE: return OnCreate(window);
        case WM_INSTALL_TRAY_ICON: InstallTrayIcon(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_PAINT: return OnPaint(window);
        case WM_CLOSE: Tray().HideToTray(); return 0;
        case WM_CONTEXTMENU:
            ShowContextMenu(window);
            Repaint(window);
            return 0;
        case WM_KEYDOWN: return OnKeyDown(window, wParam);
        case WM_TIMER: return 0;
        case WM_COMMAND:
            if (OnCommand(window, LOWORD(wParam))) return 0;
            break;
        case WM_TRAY_CALLBACK: return OnTrayCallback(window, lParam);
        // The context menu's loop (its menus have this window as their owner).
        case WM_ENTERMENULOOP: g_lens.SetMenuOpen(true); break;
        case WM_EXITMENULOOP: g_lens.SetMenuOpen(false); break;
        default: break;
    }
    return std::nullopt;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (const std::optional<LRESULT> answer = AnswerMainWindowMessage(window, message, wParam, lParam)) return *answer;
    return DefWindowProcW(window, message, wParam, lParam);
}
