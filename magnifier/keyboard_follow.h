#pragma once

#include <cstdint>

#include "magnifier/geometry.h"

// Following the keyboard, free of Windows: which of the pointer, the text caret and the focused
// control the lens is centred on, and where the lens goes so that it never hides the caret.

enum class FollowTarget { Pointer, Caret, Focus };

// What one refresh reads. Windows are opaque ids, 0 for none (no caret, no focus, or a window of
// the lens itself); the caret is in its window's client coordinates, as the system reports it.
struct FollowReading {
    LensPoint pointer;
    std::uintptr_t caretWindow = 0;
    LensRect caretClient;
    std::uintptr_t focusWindow = 0;
};

// What moved since the last reading, the pointer first: a user who moves the mouse wants the
// pointer, and a caret that moves with a focus change is the more exact of the two.
enum class FollowChange { None, Pointer, Caret, Focus };

class KeyboardFollower {
public:
    // Compares with the last reading and keeps this one. The first reading after Reset only
    // records, so turning the follower on moves nothing.
    FollowChange Update(const FollowReading& reading);
    void Reset();

    // The point the lens is centred on, and what it is. A caret is followed by its screen rectangle.
    // Caret and control come from another program and may lie anywhere: both are held to the
    // screen (the virtual screen's rectangle) first.
    void FollowPointer(LensPoint pointer);
    void FollowCaret(const LensRect& caretOnScreen, const LensRect& screen);
    void FollowFocus(const LensRect& controlOnScreen, const LensRect& screen);
    FollowTarget Target() const { return m_target; }
    LensPoint Point() const { return m_point; }
    const LensRect& Caret() const { return m_caret; }

private:
    bool m_primed = false;
    FollowReading m_last;
    FollowTarget m_target = FollowTarget::Pointer;
    LensPoint m_point;
    LensRect m_caret;
};

// Each edge of r held within the screen's: a rectangle beyond the screen becomes a line or a point
// on its nearest edge or corner.
LensRect HeldToScreen(const LensRect& r, const LensRect& screen);

// The lens window moved off a followed caret's line: its top `gap` pixels below the caret, or, when
// that leaves the screen (top .. bottom), its bottom `gap` pixels above it. When neither side has
// room, the side with more room. The lens stays on the screen's rows whatever the caret (its top on
// the screen's top when the lens is the taller). Only the vertical position changes.
LensRect LensClearOfCaret(const LensRect& lens, const LensRect& caret, int screenTop, int screenBottom, int gap);

// The gap between a followed caret's line and the lens.
constexpr int kCaretGap = 8;
