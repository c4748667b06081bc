#include "keyboard/hook.h"

HookAction DecideKeyEvent(int32_t modifierState, const KeyEvent& event, const HotkeyBinding& hotkey) noexcept {
    if (event.extraInfo == kInjectionMarker) return HookAction::OwnEvent;
    const int32_t key = static_cast<int32_t>(event.virtualKey & 0xFF);
    // The state is never 0 past this point, so a hotkey of mask 0 ("Disabled", unknown names)
    // can never fire.
    if (modifierState == 0) return HookAction::Pass;
    // One press acts once: its release, which may come while the modifiers still read as held
    // (the releases the hook injects come after it in the input), does nothing more.
    const bool keyDown = event.message == kWmKeyDown || event.message == kWmSysKeyDown;
    if (modifierState == hotkey.modifierMask && key == hotkey.key)
        return keyDown ? HookAction::FireHotkey : HookAction::Swallow;
    if (modifierState == kModLWin && keyDown) {
        if (IsZoomInKey(key)) return HookAction::ZoomIn;
        if (IsZoomOutKey(key)) return HookAction::ZoomOut;
    }
    return HookAction::Pass;
}
