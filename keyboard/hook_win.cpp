#include "keyboard/hook_win.h"

#include "keyboard/hook.h"
#include "platform/hook_handle.h"
#include "resources/resource.h"

namespace {

UniqueHook g_keyboardHook;

// The last key event the hook zoomed at.
struct ZoomedEvent {
    bool set = false;
    uint32_t key = 0;
    uint32_t time = 0;
};
ZoomedEvent g_zoomedEvent;

bool IsHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

void InjectKey(int key, BYTE scanCode, DWORD flags) {
    keybd_event(static_cast<BYTE>(key), scanCode, flags, kInjectionMarker);
}

BYTE ScanCodeOf(int key) { return static_cast<BYTE>(MapVirtualKeyW(static_cast<UINT>(key & 0xFF), MAPVK_VK_TO_VSC)); }

void ShowHookError(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) return;
    MessageBoxW(nullptr, text, L"Error hooking keyboard", MB_ICONERROR);
    LocalFree(text);
}

// The hotkey: release its key and every modifier first, so that none of them stays down in the
// application that has the focus, then let the main window act once the hook has returned.
void FireHotkey(int key) {
    InjectKeyUp(key);
    ReleaseModifierKeys();
    PostMessageW(g_hotkey.target, WM_COMMAND, static_cast<WPARAM>(g_hotkey.command), 0);
}

// Left Windows key + keypad plus or minus: the press still goes on to the focused window; the
// injected releases make sure that neither key stays down there.
void Zoom(int key, DWORD time, unsigned command) {
    g_zoomedEvent = ZoomedEvent{true, static_cast<uint32_t>(key), static_cast<uint32_t>(time)};
    InjectKey(key, ScanCodeOf(key), KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    InjectKey(VK_LWIN, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
    SendMessageW(g_hotkey.target, WM_COMMAND, command, 0);
}

}  // namespace

void InstallKeyboardHook() {
    g_keyboardHook.reset();
    g_keyboardHook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, GetModuleHandleW(nullptr), 0));
    if (!g_keyboardHook) ShowHookError(GetLastError());
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM message, LPARAM event) noexcept {
    if (code != HC_ACTION) return CallNextHookEx(g_keyboardHook.get(), code, message, event);
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
    const KeyEvent keyEvent{static_cast<uint32_t>(message), info->vkCode, static_cast<uintptr_t>(info->dwExtraInfo)};
    const int key = static_cast<int>(info->vkCode & 0xFF);
    switch (DecideKeyEvent(keyEvent, g_hotkey, IsHeld)) {
        case HookAction::OwnEvent: return 0;
        case HookAction::FireHotkey: FireHotkey(key); return 1;
        case HookAction::Swallow: return 1;
        case HookAction::ZoomIn: Zoom(key, info->time, ID_ZOOM_IN); break;
        case HookAction::ZoomOut: Zoom(key, info->time, ID_ZOOM_OUT); break;
        case HookAction::Pass: break;
    }
    return CallNextHookEx(g_keyboardHook.get(), code, message, event);
}

bool HookZoomedAt(uint32_t virtualKey, uint32_t eventTime) {
    return g_zoomedEvent.set && g_zoomedEvent.key == (virtualKey & 0xFF) && g_zoomedEvent.time == eventTime;
}

void InjectKeyUp(int key) { InjectKey(key, ScanCodeOf(key), KEYEVENTF_KEYUP); }

void ReleaseModifierKeys() {
    // Read every state before releasing anything: each release changes what the next read sees.
    const int keys[] = {VK_LWIN, VK_RWIN, VK_RMENU, VK_LMENU, VK_CONTROL, VK_RCONTROL, VK_LCONTROL};
    bool held[sizeof(keys) / sizeof(keys[0])] = {};
    for (size_t i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i) held[i] = IsHeld(keys[i]);
    const bool altHeld = IsHeld(VK_MENU);
    for (size_t i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i) {
        if (held[i]) InjectKey(keys[i], ScanCodeOf(keys[i]), KEYEVENTF_KEYUP);
    }
    if (altHeld) InjectKey(VK_MENU, ScanCodeOf(VK_MENU), KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
}
