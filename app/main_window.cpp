#include "app/main_window.h"

#include <optional>

#include "app/app_state.h"
#include "app/command_table.h"
#include "app/help_win.h"
#include "app/menu_commands.h"
#include "app/system_tray_win.h"
#include "app/tray_event.h"
#include "base/program_name.h"
#include "base/window_messages.h"
#include "keyboard/hotkey_win.h"
#include "lang/menu_win.h"
#include "magnifier/lens.h"
#include "platform/gdi_handles.h"
#include "resources/resource.h"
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

void InstallTrayIcon(HWND window) {
    Tray().SetOwner(window);
    Tray().Install(IDI_OPTIVANE, kProgramName, 1);
}

// The lens's window size at its creation, before its first Show sets the size of its settings.
constexpr int kStartLensWidth = 700;
constexpr int kStartLensHeight = 300;

LRESULT OnCreate(HWND window) {
    // The settings file gets its final test value before any setting is read or written.
    FinishSettingsFile();
    if (!g_lens.Window()) {
        LoadCurrentProfileNumber();
        g_lens.SetSettings(LoadProfileSettings(g_lens.Settings()));
        LoadHotkey(window);
        // Without "-bg" the show command below is the first message the lens meets.
        g_lens.Create(kStartLensWidth, kStartLensHeight, g_lens.Settings().zoom, window, BackgroundStart == 0);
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
// E and D: the language by its command, shown at once; L: the context menu, then the repaint.
void ChooseLanguage(HWND window, int language) {
    RunMainWindowCommand(window, ID_LANGUAGE_FIRST + static_cast<unsigned>(language));
    Repaint(window);
}

void OpenMenuAndRepaint(HWND window) {
    ShowContextMenu(window);
    Repaint(window);
}

struct HelpKey {
    int key;
    bool answersZero;  // false: the press goes on to the lens keys
    void (*run)(HWND window);
};

const HelpKey kHelpKeys[] = {
    {'E', true, [](HWND window) { ChooseLanguage(window, 1); }},
    {'D', true, [](HWND window) { ChooseLanguage(window, 0); }},
    {'T', true, [](HWND) { Tray().HideToTray(); }},
    {'H', true, [](HWND window) { SendMessageW(window, WM_COMMAND, ID_SET_HOTKEY, 0); }},
    {'L', true, OpenMenuAndRepaint},
    {VK_ESCAPE, false, [](HWND window) { DestroyWindow(window); }},
};

Answer OnKeyDown(HWND window, WPARAM wParam) {
    for (const HelpKey& key : kHelpKeys) {
        if (!KeyDown(key.key)) continue;
        key.run(window);
        if (key.answersZero) return 0;
        break;
    }
    if (g_lens.OnKey(wParam)) return 1;
    return std::nullopt;
}

LRESULT OnTrayCallback(HWND window, LPARAM lParam) {
    switch (DecideTrayEvent(lParam)) {
        case TrayEventAction::ShowHide: PostMessageW(window, WM_COMMAND, ID_SHOW_HIDE, 0); break;
        case TrayEventAction::ContextMenu: ShowContextMenu(window); break;
        case TrayEventAction::None: break;
    }
    return 0;
}

// Set when the system has asked whether the session may end so that it can close the program (an
// installer's Restart Manager, ENDSESSION_CLOSEAPP); cleared when that end is called off. Its
// WM_CLOSE then ends the program as the session's end does instead of hiding the help screen.
bool g_closingForTheSystem = false;
bool g_sessionEnded = false;

LRESULT OnQueryEndSession(LPARAM lParam) {
    if ((lParam & ENDSESSION_CLOSEAPP) != 0) g_closingForTheSystem = true;
    return TRUE;
}

LRESULT OnEndSession(HWND window, WPARAM ending) {
    if (ending) {
        EndSession(window);
    } else {
        g_closingForTheSystem = false;
    }
    return 0;
}

LRESULT OnClose(HWND window) {
    if (g_closingForTheSystem) {
        EndSession(window);
    } else {
        Tray().HideToTray();
    }
    return 0;
}

// Broadcast by a shell that has just started, for example after a crash of the old one.
const UINT TaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

}  // namespace

// The system may end the process at any moment once WM_ENDSESSION has been answered: what Exit
// leaves for the end of the message loop and the static destructors is done here, before the answer.
void EndSession(HWND window) {
    if (g_sessionEnded) return;
    g_sessionEnded = true;
    SaveProfileSettings(g_lens.Settings());
    Tray().Remove();
    DestroyWindow(window);
}

bool SessionEnded() { return g_sessionEnded; }

Answer AnswerMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
        // The program knows its main window from the first message it could handle on.
        case WM_NCCREATE: g_mainWindow = window; break;
        case WM_CREATE: return OnCreate(window);
        case WM_INSTALL_TRAY_ICON: InstallTrayIcon(window); return 0;
        // The docked band's place at the top goes back to the shell on every way out: Exit, and the
        // end of the session, whose EndSession destroys this window before it answers.
        case WM_DESTROY:
            g_lens.RemoveAppBar();
            PostQuitMessage(0);
            return 0;
        case WM_PAINT: return OnPaint(window);
        case WM_CLOSE: return OnClose(window);
        case WM_QUERYENDSESSION: return OnQueryEndSession(lParam);
        case WM_ENDSESSION: return OnEndSession(window, wParam);
        case WM_CONTEXTMENU:
            ShowContextMenu(window);
            Repaint(window);
            return 0;
        case WM_KEYDOWN: return OnKeyDown(window, wParam);
        case WM_TIMER: return 0;
        case WM_COMMAND: return RunMainWindowCommand(window, LOWORD(wParam));
        case WM_TRAY_CALLBACK: return OnTrayCallback(window, lParam);
        // The context menu's loop (its menus have this window as their owner).
        case WM_ENTERMENULOOP: g_lens.SetMenuOpen(true); break;
        case WM_EXITMENULOOP: g_lens.SetMenuOpen(false); break;
        default: break;
    }
    return std::nullopt;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (const Answer answer = AnswerMainWindowMessage(window, message, wParam, lParam)) return *answer;
    return DefWindowProcW(window, message, wParam, lParam);
}
