#pragma once

#include <cstdint>

#include "base/virtual_keys.h"
#include "base/window_messages.h"

// What the lens's low-level mouse hook does with one mouse event: Ctrl + Alt + the wheel zooms the
// shown lens from anywhere, and the wheel event is taken, so that the window under the pointer does
// not scroll as well. Everything else goes on untouched.
enum class MouseHookAction {
    Pass,     // hand the event on to the next hook at once
    ZoomIn,   // one zoom step in; the event is swallowed
    ZoomOut,  // one zoom step out; the event is swallowed
};

// The decision for an event of `message` (a mouse message) with the wheel's delta (the high word of
// the event's mouseData), reading the keys through isHeld(virtualKey) only for a wheel event, and
// Alt only while Ctrl is held: the hook sees every mouse move on the desktop.
template <class IsHeld>
MouseHookAction DecideMouseEvent(uint32_t message, int16_t wheelDelta, IsHeld isHeld) {
    if (message != kWmMouseWheel || wheelDelta == 0) return MouseHookAction::Pass;
    if (!isHeld(kVkControl) || !isHeld(kVkMenu)) return MouseHookAction::Pass;
    return wheelDelta > 0 ? MouseHookAction::ZoomIn : MouseHookAction::ZoomOut;
}
