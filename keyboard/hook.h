#pragma once

#include <cstdint>

#include "base/window_messages.h"
#include "keyboard/hotkey.h"

// The extra information the program puts into every key event it synthesises, so that its own
// hook lets those events through untouched. Pointer-sized, like the event field it is compared with.
constexpr uintptr_t kInjectionMarker = static_cast<uintptr_t>(0x4F70'7469u);  // "Opti"

// The keys whose state makes up the modifier state, with their bits.
struct WatchedModifier {
    int32_t key;
    int32_t bit;
};
constexpr WatchedModifier kWatchedModifiers[] = {
    {kVkLWin, kModLWin},  {kVkRWin, kModRWin},      {kVkLMenu, kModLAlt},
    {kVkRMenu, kModRAlt}, {kVkRControl, kModRCtrl}, {kVkLControl, kModLCtrl},
};

enum class HookAction {
    Pass,        // hand the event on to the next hook
    OwnEvent,    // one of ours: let it through without looking at it
    FireHotkey,  // release the keys, post the hotkey's command, swallow the event
    Swallow,     // the release of a hotkey press: swallowed like its press, nothing fired again
    ZoomIn,      // release the plus key and the left Windows key, send zoom in, pass the event on
    ZoomOut,     // the same with the minus key and zoom out
};

// One low-level key event as the hook sees it.
struct KeyEvent {
    uint32_t message;     // key down or up, plain or system
    uint32_t virtualKey;  // only the low 8 bits count
    uintptr_t extraInfo;
};

// What the hook does with one key event, given the modifier state held and the live hotkey.
// A press acts once: the hotkey fires and the zoom shortcuts take a step at the key's press (and
// its repeats) only. The release of the hotkey's key, which may come while the modifiers still read
// as held, is swallowed like its press without firing again.
HookAction DecideKeyEvent(int32_t modifierState, const KeyEvent& event, const HotkeyBinding& hotkey) noexcept;

// The same decision, reading the modifier keys through isHeld(virtualKey) only as far as needed:
// not at all for keys that cannot fire anything, and no further once the keys read so far rule
// out every state that would fire. The hook runs for every key press on the desktop, and each
// key-state read has a cost (under Wine a round trip to the server).
template <class IsHeld>
HookAction DecideKeyEvent(const KeyEvent& event, const HotkeyBinding& hotkey, IsHeld isHeld) {
    if (event.extraInfo == kInjectionMarker) return HookAction::OwnEvent;
    const int32_t key = static_cast<int32_t>(event.virtualKey & 0xFF);
    // The states that would make this event do something; a mask of 0 never fires.
    int32_t wanted[2];
    int wantedCount = 0;
    if (key == hotkey.key && hotkey.modifierMask != 0) wanted[wantedCount++] = hotkey.modifierMask;
    const bool keyDown = event.message == kWmKeyDown || event.message == kWmSysKeyDown;
    if (IsZoomKey(key) && keyDown) wanted[wantedCount++] = kModLWin;
    if (wantedCount == 0) return HookAction::Pass;
    int32_t known = 0;
    int32_t state = 0;
    for (const WatchedModifier& m : kWatchedModifiers) {
        if (isHeld(m.key)) state |= m.bit;
        known |= m.bit;
        bool possible = false;
        for (int i = 0; i < wantedCount; ++i) possible = possible || (wanted[i] & known) == state;
        if (!possible) return HookAction::Pass;
    }
    return DecideKeyEvent(state, event, hotkey);
}
