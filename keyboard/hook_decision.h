#pragma once

#include <cstdint>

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
    {kVkLWin, kModLWin},     {kVkRWin, kModRWin},       {kVkLMenu, kModLAlt},
    {kVkRMenu, kModRAlt},    {kVkRControl, kModRCtrl},  {kVkLControl, kModLCtrl},
};

enum class HookAction {
    Pass,        // hand the event on to the next hook
    OwnEvent,    // one of ours: let it through without looking at it
    FireHotkey,  // release the keys, post the hotkey's command, swallow the event
    ZoomIn,      // release keypad plus and the left Windows key, send zoom in, pass the event on
    ZoomOut,     // the same with keypad minus and zoom out
};

// The keyboard messages of a low-level event, with their Windows values.
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmSysKeyDown = 0x0104;
constexpr uint32_t kWmSysKeyUp = 0x0105;

// One low-level key event as the hook sees it.
struct KeyEvent {
    uint32_t message;     // key down or up, plain or system
    uint32_t virtualKey;  // only the low 8 bits count
    uintptr_t extraInfo;
};

// The modifier state bits of the keys isHeld(virtualKey) reports as held.
template <class IsHeld>
int32_t BuildModifierState(IsHeld isHeld) {
    int32_t state = 0;
    for (const WatchedModifier& m : kWatchedModifiers) {
        if (isHeld(m.key)) state |= m.bit;
    }
    return state;
}

// What the hook does with one key event, given the modifier state held and the live hotkey.
// Down and up events are treated alike: any event of the hotkey's key fires while exactly its
// modifiers are held.
HookAction DecideKeyEvent(int32_t modifierState, const KeyEvent& event,
                          const HotkeyBinding& hotkey) noexcept;
