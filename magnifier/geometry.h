#pragma once

// The lens geometry and zoom rules, free of Windows: where the lens goes, which screen area it
// magnifies, how large it may be and how each input changes the zoom.

struct LensPoint {
    int x = 0;
    int y = 0;
};

struct LensRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

bool operator==(const LensPoint& a, const LensPoint& b);
bool operator==(const LensRect& a, const LensRect& b);

// What one refresh works from.
struct LensLayout {
    int fullScreen = 0;
    int cx = 600;  // configured size
    int cy = 150;
    int screenW = 0;  // the usable screen area
    int screenH = 0;
    int originX = 0;
    int originY = 0;
    float zoom = 2.0f;
    int frameLeft = 0;  // from the window's outer corner to its client area
    int frameTop = 0;
    // In a window: the lens is held inside `monitor` (the pointer's monitor), while the source
    // stays centred on the pointer.
    int keepOnScreen = 0;
    LensRect monitor;
};

struct LensPlacement {
    LensRect lens;    // the window's outer rectangle
    LensRect source;  // the screen area shown enlarged
    int width = 0;    // the lens size used
    int height = 0;
};

// Lens and source for the pointer p. In a window both are centred on p; in full screen the lens is
// pinned to the screen and the source slides so that a pointer at an edge shows that edge. Whatever
// the zoom, the source is no larger than the virtual screen (or the lens, where that is larger) and
// slides no further than the screen and the lens together. With keepOnScreen a window lens is moved
// into the monitor (a lens wider or taller than it starts at its left or top edge); its source does
// not move with it.
LensPlacement ComputeLensPlacement(const LensLayout& layout, LensPoint p);

// `lens` moved, not resized, into `bounds`; where it is wider or taller it starts at their left or top.
LensRect KeptInside(const LensRect& lens, const LensRect& bounds);

// The docked band: across the top of the monitor, as wide as it and cy rows high (at most the
// monitor's height).
LensRect DockedBandRect(const LensRect& monitor, int cy);

// The docked view for the pointer p: the band as given, and the source centred on p, as large as
// the band divided by the zoom and bounded as in ComputeLensPlacement, but never over the band's
// rows: a source that would reach into them starts just below the band instead.
LensPlacement ComputeDockedPlacement(const LensRect& band, float zoom, int screenW, int screenH, LensPoint p);

// The source extent the lens stretches a partial capture from: lensExtent / zoom in single
// precision, truncated, and no larger than the screen extent (or the lens's, where that is larger).
int SourceExtent(int lensExtent, float zoom, int screenExtent);

struct LensSize {
    int cx = 0;
    int cy = 0;
};

// The configured size after the limits: multiples of 4, at most the screen, at least 250 x 150.
LensSize LimitLensSize(int cx, int cy, int screenW, int screenH);

constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 16.0f;

// A zoom as stored or passed in: not above 0 gives 2, 16 or more gives 16; every value in (0, 16)
// is kept, also below 1.
float LimitStoredZoom(float zoom);

// One step of +1 (direction > 0) or -1, kept within [1, 16].
float SteppedZoom(float zoom, int direction);

// Every input that changes the zoom by a rule of its own.
enum class ZoomInput {
    StepIn,   // commands ID_ZOOM_IN and ID_LENS_ZOOM_IN
    StepOut,  // commands ID_ZOOM_OUT and ID_LENS_ZOOM_OUT
    Digit1,   // keys 1 .. 9: Digit1 + n - 1
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    KeyQ,         // 1.33
    KeyW,         // 1.66
    KeypadPlus,   // + 1 while below 16, at most 16
    KeypadMinus,  // - 1 while above 2
    WheelUp,      // + 1 while below 16, at most 16
    WheelDown,    // - 1 while above 1, at least 1
};

struct ZoomChange {
    bool handled = false;  // false: the zoom stays and the input goes on to default handling
    float zoom = 0.0f;
};

// The zoom after an input. No input ends outside [1, 16]; the steps down that stop at 1 or 2 leave a
// stored zoom in (0, 1] as it is.
ZoomChange ZoomAfterInput(float zoom, ZoomInput input);

// The wheel's input from the high word of wParam; none (false) for a delta of 0.
bool WheelZoomInput(short delta, ZoomInput& input);
// WM_HSCROLL / WM_VSCROLL by their low word: line and page up zoom out, line and page down zoom in.
bool ScrollZoomInput(int code, ZoomInput& input);
