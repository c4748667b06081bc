// Following the keyboard with any caret and focused window another program can report: any
// rectangle of integers, on any screen the system can report, taken the way each refresh takes
// them. The lens must stay on the screen's rows and nothing may overflow.
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "magnifier/geometry.h"
#include "magnifier/keyboard_follow.h"
#include "settings/value_forms.h"

namespace {

LensRect TakeRect(FuzzInput& input) {
    LensRect r;
    r.left = input.Take<int32_t>();
    r.top = input.Take<int32_t>();
    r.right = input.Take<int32_t>();
    r.bottom = input.Take<int32_t>();
    return r;
}

bool OnScreen(LensPoint p, const LensRect& screen) {
    return p.x >= screen.left && p.x <= screen.right && p.y >= screen.top && p.y <= screen.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    LensLayout layout;
    layout.fullScreen = input.Take<uint8_t>() & 1;
    layout.screenW = Between(input.Take<int32_t>(), 1, 32767);
    layout.screenH = Between(input.Take<int32_t>(), 1, 32767);
    layout.originX = Between(input.Take<int32_t>(), -32768, 32767);
    layout.originY = Between(input.Take<int32_t>(), -32768, 32767);
    const int cx = input.Take<int32_t>();
    const int cy = input.Take<int32_t>();
    const LensSize limited = LimitLensSize(cx, cy, layout.screenW, layout.screenH);
    layout.cx = limited.cx;
    layout.cy = limited.cy;
    const LensRect screen{layout.originX, layout.originY, layout.originX + layout.screenW,
                          layout.originY + layout.screenH};
    const LensPoint pointer{Between(input.Take<int32_t>(), -65536, 65535),
                            Between(input.Take<int32_t>(), -65536, 65535)};
    const LensRect caret = TakeRect(input);
    const LensRect control = TakeRect(input);
    const std::wstring stored = input.TakeText(64);
    layout.zoom = LimitStoredZoom(DecimalToFloat(ParseDecimal(stored.c_str())));

    // Two readings: the first only records, the second sees the caret move.
    KeyboardFollower follower;
    FollowReading reading;
    reading.pointer = pointer;
    reading.caretWindow = 1;
    reading.focusWindow = 1;
    follower.Update(reading);
    reading.caretClient = caret;
    const FollowChange change = follower.Update(reading);
    FUZZ_CHECK(change == FollowChange::None || change == FollowChange::Caret);

    follower.FollowFocus(control, screen);
    FUZZ_CHECK(follower.Target() == FollowTarget::Focus);
    FUZZ_CHECK(OnScreen(follower.Point(), screen));

    follower.FollowCaret(caret, screen);
    const LensRect& held = follower.Caret();
    FUZZ_CHECK(OnScreen(LensPoint{held.left, held.top}, screen));
    FUZZ_CHECK(OnScreen(LensPoint{held.right, held.bottom}, screen));
    FUZZ_CHECK(OnScreen(follower.Point(), screen));

    const LensPlacement placement = ComputeLensPlacement(layout, follower.Point());
    if (layout.fullScreen) return 0;  // the lens covers the screen; nothing moves off the caret
    const LensRect lens = LensClearOfCaret(placement.lens, held, screen.top, screen.bottom, kCaretGap);
    FUZZ_CHECK(lens.left == placement.lens.left && lens.right == placement.lens.right);
    FUZZ_CHECK(lens.Height() == placement.lens.Height());
    if (lens.Height() <= layout.screenH)
        FUZZ_CHECK(lens.top >= screen.top && lens.bottom <= screen.bottom);
    else
        FUZZ_CHECK(lens.top == screen.top);
    return 0;
}
