// The lens geometry with any value the settings file can hold (any stored integer for the size
// and the mode flags, any stored decimal for the zoom), taken the way the lens takes them, any
// screen the system can report and any pointer position.
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "magnifier/geometry.h"
#include "settings/value_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    LensLayout layout;
    layout.fullScreen = input.Take<int32_t>();
    layout.cx = input.Take<int32_t>();
    layout.cy = input.Take<int32_t>();
    layout.screenW = Between(input.Take<int32_t>(), 1, 32767);
    layout.screenH = Between(input.Take<int32_t>(), 1, 32767);
    layout.originX = Between(input.Take<int32_t>(), -32768, 32767);
    layout.originY = Between(input.Take<int32_t>(), -32768, 32767);
    layout.frameLeft = Between(input.Take<int32_t>(), 0, 64);
    layout.frameTop = Between(input.Take<int32_t>(), 0, 64);
    const LensPoint pointer{Between(input.Take<int32_t>(), -65536, 65535),
                            Between(input.Take<int32_t>(), -65536, 65535)};
    const int direction = input.Take<int8_t>();
    const short wheel = input.Take<int16_t>();
    const int scroll = input.Take<int32_t>();
    const auto zoomInput = static_cast<ZoomInput>(input.Take<uint8_t>() % (static_cast<int>(ZoomInput::WheelDown) + 1));
    // The zoom as the settings file holds it: a decimal text, read the program's way, with the
    // bounds the lens applies to a stored zoom (a value in (0, 1] is kept).
    const std::wstring stored = input.TakeText(64);
    layout.zoom = LimitStoredZoom(DecimalToFloat(ParseDecimal(stored.c_str())));

    // The placement stays within the integers with any size, also one that was never limited.
    ComputeLensPlacement(layout, pointer);
    // The lens limits a stored size (LimitLensSize) when a profile is loaded and whenever it is
    // shown, before any refresh: the placement works from the limited size, in a window and in full
    // screen.
    const LensSize limited = LimitLensSize(layout.cx, layout.cy, layout.screenW, layout.screenH);
    layout.cx = limited.cx;
    layout.cy = limited.cy;
    const LensPlacement placement = ComputeLensPlacement(layout, pointer);
    // The lens is centred on the pointer in a window and pinned to the screen (and its frame) in full
    // screen; the source is no larger than the screen or the lens and slides no further than both.
    const LensRect& lens = placement.lens;
    const LensRect& source = placement.source;
    const int64_t lensCentreX = (static_cast<int64_t>(lens.left) + lens.right) / 2;
    const int64_t lensCentreY = (static_cast<int64_t>(lens.top) + lens.bottom) / 2;
    if (layout.fullScreen) {
        FUZZ_CHECK(lens.left >= static_cast<int64_t>(layout.originX) - layout.frameLeft - 1);
        FUZZ_CHECK(lens.top >= static_cast<int64_t>(layout.originY) - layout.frameTop - 1);
        FUZZ_CHECK(lens.right <= static_cast<int64_t>(layout.originX) + layout.screenW + layout.frameLeft + 1);
        FUZZ_CHECK(lens.bottom <= static_cast<int64_t>(layout.originY) + layout.screenH + layout.frameTop + 1);
    } else {
        FUZZ_CHECK(lensCentreX == pointer.x && lensCentreY == pointer.y);
    }
    const int64_t reachX = 2 * static_cast<int64_t>(layout.screenW) + 2 * placement.width + 2;
    const int64_t reachY = 2 * static_cast<int64_t>(layout.screenH) + 2 * placement.height + 2;
    FUZZ_CHECK(source.left <= source.right && source.top <= source.bottom);
    FUZZ_CHECK(source.left >= lensCentreX - reachX && source.right <= lensCentreX + reachX);
    FUZZ_CHECK(source.top >= lensCentreY - reachY && source.bottom <= lensCentreY + reachY);
    SourceExtent(layout.cx, layout.zoom, layout.screenW);
    SourceExtent(layout.cy, layout.zoom, layout.screenH);
    // No zoom input leaves [1, 16]; one that does not count leaves the zoom as it was.
    const float stepped = SteppedZoom(layout.zoom, direction);
    FUZZ_CHECK(stepped >= kMinZoom && stepped <= kMaxZoom);
    auto checkInput = [&](ZoomInput zoomInput) {
        const ZoomChange change = ZoomAfterInput(layout.zoom, zoomInput);
        if (change.handled) {
            FUZZ_CHECK(change.zoom >= kMinZoom && change.zoom <= kMaxZoom);
        } else {
            FUZZ_CHECK(change.zoom == layout.zoom);
        }
    };
    checkInput(zoomInput);
    ZoomInput fromWheel;
    if (WheelZoomInput(wheel, fromWheel)) checkInput(fromWheel);
    ZoomInput fromScroll;
    if (ScrollZoomInput(scroll, fromScroll)) checkInput(fromScroll);
    return 0;
}
