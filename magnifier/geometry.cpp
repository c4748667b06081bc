#include "magnifier/geometry.h"

#include "base/window_messages.h"

bool operator==(const LensPoint& a, const LensPoint& b) { return a.x == b.x && a.y == b.y; }

bool operator==(const LensRect& a, const LensRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// Conversion to a 32-bit integer by truncation toward zero.
int Trunc(double value) { return static_cast<int>(value); }

// value within [-bound, bound].
double Limit(double value, double bound) { return value > bound ? bound : value < -bound ? -bound : value; }

// half / zoom within [-bound, bound]: a zoom below 1 shows more than the lens, and a tiny stored
// zoom, or a negative size that was never limited, would otherwise give a source far outside any
// integer.
double SourceHalf(double half, float zoom, double bound) {
    if (!(zoom > 0.0f)) return bound;
    return Limit(half / zoom, bound);
}

// The full-screen slide of a pointer `distance` pixels from the pinned lens centre: distance / k,
// k = 1 / (zoom - 1) + 1, within [-bound, bound]. Below about 1.1e-16 the zoom is lost next to 1 in
// double precision and k comes out 0; the slide is then distance * (zoom - 1) / zoom, the same
// value without k, which stays finite for every zoom above 0.
double Slide(int distance, double zoomMinusOne, float zoom, double bound) {
    const double k = 1.0 / zoomMinusOne + 1.0;
    if (k != 0.0) return Limit(distance / k, bound);
    return Limit(distance * zoomMinusOne / zoom, bound);
}

}  // namespace

LensPlacement ComputeLensPlacement(const LensLayout& layout, LensPoint p) {
    LensPlacement out;
    const LensPoint o = p;
    out.width = layout.fullScreen ? layout.screenW : layout.cx;
    out.height = layout.fullScreen ? layout.screenH : layout.cy;
    const double hw = out.width * 0.5;
    const double hh = out.height * 0.5;
    double offX = 0.0;
    double offY = 0.0;
    if (layout.fullScreen) {
        const double minX = static_cast<double>(layout.originX) - layout.frameLeft;
        const double maxX = static_cast<double>(layout.screenW) + layout.originX + layout.frameLeft;
        const double minY = static_cast<double>(layout.originY) - layout.frameTop;
        const double maxY = static_cast<double>(layout.screenH) + layout.originY + layout.frameTop;
        if (minX > p.x - hw) p.x = Trunc(minX + hw);
        if (minY > p.y - hh) p.y = Trunc(minY + hh);
        if (p.x + hw > maxX) p.x = Trunc(maxX - hw);
        if (p.y + hh > maxY) p.y = Trunc(maxY - hh);
        // At zoom 1 the factor is infinite and the offsets vanish; keep that without dividing by 0.
        const double zoomMinusOne = static_cast<double>(layout.zoom) - 1.0;
        if (zoomMinusOne != 0.0) {
            // Between 0 and 1 the factor approaches 0 with the zoom; the slide stays within the
            // screen and the lens together.
            offX = Slide(o.x - p.x, zoomMinusOne, layout.zoom, static_cast<double>(layout.screenW) + out.width);
            offY = Slide(o.y - p.y, zoomMinusOne, layout.zoom, static_cast<double>(layout.screenH) + out.height);
        }
    }
    // The source is never larger than the virtual screen (or the lens, where that is larger).
    const int sw = Trunc(SourceHalf(hw, layout.zoom, hw > layout.screenW * 0.5 ? hw : layout.screenW * 0.5));
    const int sh = Trunc(SourceHalf(hh, layout.zoom, hh > layout.screenH * 0.5 ? hh : layout.screenH * 0.5));
    out.source = {Trunc((p.x - sw) + offX), Trunc((p.y - sh) + offY), Trunc((p.x + sw) + offX),
                  Trunc((p.y + sh) + offY)};
    out.lens = {p.x - Trunc(hw), p.y - Trunc(hh), p.x + Trunc(hw), p.y + Trunc(hh)};
    if (layout.keepOnScreen && !layout.fullScreen) out.lens = KeptInside(out.lens, layout.monitor);
    return out;
}

LensRect KeptInside(const LensRect& lens, const LensRect& bounds) {
    // In 64 bits: a lens far off the screen moves by more than an int holds.
    long long dx = 0;
    long long dy = 0;
    if (lens.right > bounds.right) dx = static_cast<long long>(bounds.right) - lens.right;
    if (static_cast<long long>(lens.left) + dx < bounds.left) dx = static_cast<long long>(bounds.left) - lens.left;
    if (lens.bottom > bounds.bottom) dy = static_cast<long long>(bounds.bottom) - lens.bottom;
    if (static_cast<long long>(lens.top) + dy < bounds.top) dy = static_cast<long long>(bounds.top) - lens.top;
    return LensRect{static_cast<int>(lens.left + dx), static_cast<int>(lens.top + dy),
                    static_cast<int>(lens.right + dx), static_cast<int>(lens.bottom + dy)};
}

LensRect DockedBandRect(const LensRect& monitor, int cy) {
    const int height = cy < monitor.Height() ? cy : monitor.Height();
    return LensRect{monitor.left, monitor.top, monitor.right, monitor.top + height};
}

LensPlacement ComputeDockedPlacement(const LensRect& band, float zoom, int screenW, int screenH, LensPoint p) {
    LensPlacement out;
    out.lens = band;
    out.width = band.Width();
    out.height = band.Height();
    const double hw = out.width * 0.5;
    const double hh = out.height * 0.5;
    const int sw = Trunc(SourceHalf(hw, zoom, hw > screenW * 0.5 ? hw : screenW * 0.5));
    const int sh = Trunc(SourceHalf(hh, zoom, hh > screenH * 0.5 ? hh : screenH * 0.5));
    int top = p.y - sh;
    // The band would show itself: it shows what lies just below it.
    if (top < band.bottom) top = band.bottom;
    out.source = LensRect{p.x - sw, top, p.x + sw, top + 2 * sh};
    return out;
}

int SourceExtent(int lensExtent, float zoom, int screenExtent) {
    const float bound = static_cast<float>(lensExtent > screenExtent ? lensExtent : screenExtent);
    if (!(zoom > 0.0f)) return Trunc(bound);
    // An extent of 600 at zoom 1.33 gives 451.1, returned as 451.
    const float extent = static_cast<float>(lensExtent) / zoom;
    return Trunc(extent < bound ? extent : bound);
}

float LimitStoredZoom(float zoom) {
    // NaN fails this comparison too and becomes 2.
    if (!(zoom > 0.0f)) return 2.0f;
    if (zoom >= kMaxZoom) return kMaxZoom;
    return zoom;
}

LensSize LimitLensSize(int cx, int cy, int screenW, int screenH) {
    LensSize size;
    // Clearing the two low bits rounds down to a multiple of 4, as 603 to 600. The minimum is
    // applied last and wins over a smaller screen: a screen height of 120 still gives 150.
    size.cy = cy & ~3;
    if (size.cy > screenH) size.cy = screenH;
    if (size.cy < 150) size.cy = 150;
    size.cx = cx & ~3;
    if (size.cx > screenW) size.cx = screenW;
    if (size.cx < 250) size.cx = 250;
    return size;
}

float SteppedZoom(float zoom, int direction) {
    zoom = direction > 0 ? zoom + 1.0f : zoom - 1.0f;
    if (zoom > kMaxZoom) zoom = kMaxZoom;
    if (zoom < kMinZoom) zoom = kMinZoom;
    return zoom;
}

ZoomChange ZoomAfterInput(float zoom, ZoomInput input) {
    switch (input) {
        case ZoomInput::StepIn: return {true, SteppedZoom(zoom, +1)};
        case ZoomInput::StepOut: return {true, SteppedZoom(zoom, -1)};
        case ZoomInput::KeyQ: return {true, 1.33f};
        case ZoomInput::KeyW: return {true, 1.66f};
        // Each of these takes a whole step but ends at 1 or 16: from 15.5 one step up gives 16,
        // from 1.33 one step down 1. Only whether the input counts differs between them.
        case ZoomInput::KeypadPlus:
        case ZoomInput::WheelUp:
            if (zoom < kMaxZoom) return {true, SteppedZoom(zoom, +1)};
            return {false, zoom};
        case ZoomInput::KeypadMinus:
            if (zoom > 2.0f) return {true, SteppedZoom(zoom, -1)};
            return {false, zoom};
        case ZoomInput::WheelDown:
            if (zoom > kMinZoom) return {true, SteppedZoom(zoom, -1)};
            return {false, zoom};
        default: break;
    }
    const int digit = static_cast<int>(input) - static_cast<int>(ZoomInput::Digit1) + 1;
    if (digit >= 1 && digit <= 9) return {true, static_cast<float>(digit)};
    return {false, zoom};
}

// Only the sign counts, so a delta of 240 is one step just like 120. On false, input is left
// untouched.
bool WheelZoomInput(short delta, ZoomInput& input) {
    if (delta == 0) return false;
    input = delta > 0 ? ZoomInput::WheelUp : ZoomInput::WheelDown;
    return true;
}

bool ScrollZoomInput(int code, ZoomInput& input) {
    switch (code) {
        case kSbLineUp:
        case kSbPageUp: input = ZoomInput::WheelDown; return true;
        case kSbLineDown:
        case kSbPageDown: input = ZoomInput::WheelUp; return true;
        default: return false;
    }
}
