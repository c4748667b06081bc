#include "keyboard/hook_decision.h"

HookAction DecideKeyEvent(int32_t modifierState, const KeyEvent& event, const HotkeyBinding& hotkey) noexcept {
    if (event.extraInfo == kInjectionMarker) return HookAction::OwnEvent;
    const int32_t key = static_cast<int32_t>(event.virtualKey & 0xFF);
    // The state is never 0 past this point, so a hotkey of mask 0 ("Disabled", unknown names)
    // can never fire.
    if (modifierState == 0) return HookAction::Pass;
    if (modifierState == hotkey.modifierMask && key == hotkey.key) return HookAction::FireHotkey;
    // A zoom is one step a press: the release, which may come while the left Windows key still
    // reads as held, passes without a second step.
    const bool keyDown = event.message == kWmKeyDown || event.message == kWmSysKeyDown;
    if (modifierState == kModLWin && keyDown) {
        if (key == kVkAdd) return HookAction::ZoomIn;
        if (key == kVkSubtract) return HookAction::ZoomOut;
    }
    return HookAction::Pass;
}
