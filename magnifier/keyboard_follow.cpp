#include "magnifier/keyboard_follow.h"

namespace {

LensPoint Centre(const LensRect& r) { return LensPoint{r.left + r.Width() / 2, r.top + r.Height() / 2}; }

}  // namespace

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

void KeyboardFollower::FollowCaret(const LensRect& caretOnScreen) {
    m_target = FollowTarget::Caret;
    m_caret = caretOnScreen;
    m_point = Centre(caretOnScreen);
}

void KeyboardFollower::FollowFocus(const LensRect& controlOnScreen) {
    m_target = FollowTarget::Focus;
    m_point = Centre(controlOnScreen);
}

LensRect LensClearOfCaret(const LensRect& lens, const LensRect& caret, int screenTop, int screenBottom, int gap) {
    const int height = lens.Height();
    LensRect out = lens;
    const int roomBelow = screenBottom - (caret.bottom + gap);
    const int roomAbove = (caret.top - gap) - screenTop;
    int top;
    if (roomBelow >= height)
        top = caret.bottom + gap;
    else if (roomAbove >= height)
        top = caret.top - gap - height;
    else if (roomBelow >= roomAbove)
        top = screenBottom - height;
    else
        top = screenTop;
    out.top = top;
    out.bottom = top + height;
    return out;
}
