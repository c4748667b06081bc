#include "magnifier/keyboard_follow.h"

#include <cstdint>

namespace {

int Held(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// In 64 bits: the rectangle's own Width() and Height() overflow for edges far apart.
LensPoint Centre(const LensRect& r) {
    const auto middle = [](int a, int b) { return static_cast<int>(a + (static_cast<std::int64_t>(b) - a) / 2); };
    return LensPoint{middle(r.left, r.right), middle(r.top, r.bottom)};
}

}  // namespace

LensRect HeldToScreen(const LensRect& r, const LensRect& screen) {
    return LensRect{Held(r.left, screen.left, screen.right), Held(r.top, screen.top, screen.bottom),
                    Held(r.right, screen.left, screen.right), Held(r.bottom, screen.top, screen.bottom)};
}

FollowChange KeyboardFollower::Update(const FollowReading& reading) {
    const FollowReading last = m_last;
    const bool primed = m_primed;
    m_last = reading;
    m_primed = true;
    if (!primed) return FollowChange::None;
    if (!(reading.pointer == last.pointer)) return FollowChange::Pointer;
    if (reading.caretWindow && (reading.caretWindow != last.caretWindow || !(reading.caretClient == last.caretClient)))
        return FollowChange::Caret;
    if (reading.focusWindow && reading.focusWindow != last.focusWindow) return FollowChange::Focus;
    return FollowChange::None;
}

void KeyboardFollower::Reset() {
    m_primed = false;
    m_target = FollowTarget::Pointer;
}

void KeyboardFollower::FollowPointer(LensPoint pointer) {
    m_target = FollowTarget::Pointer;
    m_point = pointer;
}

void KeyboardFollower::FollowCaret(const LensRect& caretOnScreen, const LensRect& screen) {
    m_target = FollowTarget::Caret;
    m_caret = HeldToScreen(caretOnScreen, screen);
    m_point = Centre(m_caret);
}

void KeyboardFollower::FollowFocus(const LensRect& controlOnScreen, const LensRect& screen) {
    m_target = FollowTarget::Focus;
    m_point = Centre(HeldToScreen(controlOnScreen, screen));
}

LensRect LensClearOfCaret(const LensRect& lens, const LensRect& caret, int screenTop, int screenBottom, int gap) {
    // In 64 bits throughout: the caret is another program's and its edges may be anywhere.
    using Wide = std::int64_t;
    const Wide height = static_cast<Wide>(lens.bottom) - lens.top;
    const Wide roomBelow = screenBottom - (static_cast<Wide>(caret.bottom) + gap);
    const Wide roomAbove = (static_cast<Wide>(caret.top) - gap) - screenTop;
    Wide top;
    if (roomBelow >= height)
        top = static_cast<Wide>(caret.bottom) + gap;
    else if (roomAbove >= height)
        top = static_cast<Wide>(caret.top) - gap - height;
    else if (roomBelow >= roomAbove)
        top = screenBottom - height;
    else
        top = screenTop;
    // A caret beyond the screen would take the lens with it.
    if (top > screenBottom - height) top = screenBottom - height;
    if (top < screenTop) top = screenTop;
    LensRect out = lens;
    out.top = static_cast<int>(top);
    out.bottom = static_cast<int>(top + height);
    return out;
}
