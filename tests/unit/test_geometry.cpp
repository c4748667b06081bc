#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>

#include "magnifier/geometry.h"

namespace {

LensLayout Window(int cx, int cy, float zoom, int screenW = 1920, int screenH = 1080, int originX = 0,
                  int originY = 0) {
    LensLayout layout;
    layout.cx = cx;
    layout.cy = cy;
    layout.zoom = zoom;
    layout.screenW = screenW;
    layout.screenH = screenH;
    layout.originX = originX;
    layout.originY = originY;
    return layout;
}

LensLayout FullScreen(float zoom, int screenW, int screenH, int originX = 0, int originY = 0) {
    LensLayout layout = Window(600, 150, zoom, screenW, screenH, originX, originY);
    layout.fullScreen = 1;
    return layout;
}

struct PlacementCase {
    const char* what;
    LensLayout layout;
    LensPoint pointer;
    LensRect lens;
    LensRect source;
};

TEST(LensGeometry, PlacementTable) {
    const PlacementCase cases[] = {
        {"600 x 150 at zoom 2", Window(600, 150, 2.0f), {1000, 500}, {700, 425, 1300, 575}, {850, 463, 1150, 537}},
        {"600 x 150 at zoom 3", Window(600, 150, 3.0f), {1000, 500}, {700, 425, 1300, 575}, {900, 475, 1100, 525}},
        // In a window nothing is held inside the screen: lens and source hang over the edge.
        {"window at the top-left corner", Window(600, 150, 2.0f), {0, 0}, {-300, -75, 300, 75}, {-150, -37, 150, 37}},
        {"full screen, pointer at the right edge",
         FullScreen(2.0f, 1920, 1080),
         {1920, 540},
         {0, 0, 1920, 1080},
         {960, 270, 1920, 810}},
        {"full screen, pointer at the top-left corner",
         FullScreen(2.0f, 1920, 1080),
         {0, 0},
         {0, 0, 1920, 1080},
         {0, 0, 960, 540}},
        {"full screen at zoom 1, centre",
         FullScreen(1.0f, 1280, 800),
         {640, 400},
         {0, 0, 1280, 800},
         {0, 0, 1280, 800}},
        {"full screen at zoom 1, corner", FullScreen(1.0f, 1280, 800), {1279, 0}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"full screen at zoom 1, outside",
         FullScreen(1.0f, 1280, 800),
         {-50, 900},
         {0, 0, 1280, 800},
         {0, 0, 1280, 800}},
        {"second monitor on the left, window",
         Window(600, 150, 2.0f, 3840, 1080, -1920, 0),
         {-1000, 300},
         {-1300, 225, -700, 375},
         {-1150, 263, -850, 337}},
        {"second monitor on the left, full screen",
         FullScreen(2.0f, 3840, 1080, -1920, 0),
         {-1920, 0},
         {-1920, 0, 1920, 1080},
         {-1920, 0, 0, 540}},
        // Negative sums are truncated toward zero, not rounded down.
        {"second monitor on the left, full screen at zoom 3",
         FullScreen(3.0f, 3840, 1080, -1920, 0),
         {-1919, 0},
         {-1920, 0, 1920, 1080},
         {-1919, 0, -639, 360}},
        // A stored zoom in (0, 1] is kept: the source is larger than the lens.
        {"600 x 150 at zoom 0.5", Window(600, 150, 0.5f), {1000, 500}, {700, 425, 1300, 575}, {400, 350, 1600, 650}},
        // A tiny stored zoom: the source is as large as the virtual screen (1920 x 1080) and no
        // computation leaves the integer range (the sanitizer checks every conversion).
        {"tiny zoom in a window",
         Window(600, 150, 0.0000001f),
         {1000, 500},
         {700, 425, 1300, 575},
         {40, -40, 1960, 1040}},
        {"tiny zoom in a window larger than the screen",
         Window(2400, 1200, 0.0000001f),
         {1000, 500},
         {-200, -100, 2200, 1100},
         {-200, -100, 2200, 1100}},
        // A negative stored width at a zoom below 1: half of it enlarged by 4 lies below any integer;
        // the source's half width stops at minus half the screen (960), mirrored about the pointer.
        {"negative stored width at zoom 0.25",
         Window(-1090519040, 150, 0.25f),
         {1000, 500},
         {1000 + 545259520, 425, 1000 - 545259520, 575},
         {1000 + 960, 200, 1000 - 960, 800}},
        // In full screen the slide (o - c) / (1 / (zoom - 1) + 1) grows without bound as the zoom
        // nears 0; it stops at the screen and the lens together, 1920 + 1920 to the left here.
        {"tiny zoom in full screen, pointer at the right edge",
         FullScreen(0.0000001f, 1920, 1080),
         {1920, 540},
         {0, 0, 1920, 1080},
         {-3840, 0, -1920, 1080}},
        // Below about 1.1e-16 the zoom is lost next to 1 in double precision, and the factor
        // 1 / (zoom - 1) + 1 comes out 0: the slide is the same as for the tiny zoom above, and a
        // pointer at the centre does not slide at all.
        {"zoom 1e-20 in full screen, pointer at the right edge",
         FullScreen(1e-20f, 1920, 1080),
         {1920, 540},
         {0, 0, 1920, 1080},
         {-3840, 0, -1920, 1080}},
        {"zoom 1e-20 in full screen, pointer at the centre",
         FullScreen(1e-20f, 1920, 1080),
         {960, 540},
         {0, 0, 1920, 1080},
         {0, 0, 1920, 1080}},
        // The smallest zoom a float holds: the slide stops at 1920 + 1920 and 1080 + 1080.
        {"smallest stored zoom in full screen, pointer at the top-left corner",
         FullScreen(std::numeric_limits<float>::denorm_min(), 1920, 1080),
         {0, 0},
         {0, 0, 1920, 1080},
         {3840, 2160, 5760, 3240}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PlacementCase& c = cases[i];
        LensPlacement got = ComputeLensPlacement(c.layout, c.pointer);
        EXPECT_EQ(got.lens, c.lens) << "row " << i << " (" << c.what << "): lens " << got.lens.left << ","
                                    << got.lens.top << "," << got.lens.right << "," << got.lens.bottom;
        EXPECT_EQ(got.source, c.source) << "row " << i << " (" << c.what << "): source " << got.source.left << ","
                                        << got.source.top << "," << got.source.right << "," << got.source.bottom;
        EXPECT_EQ(got.width, got.lens.Width()) << "row " << i;
        EXPECT_EQ(got.height, got.lens.Height()) << "row " << i;
    }
}

LensLayout KeptOnScreen(int cx, int cy, LensRect monitor, int fullScreen = 0) {
    LensLayout layout = Window(cx, cy, 2.0f, 3840, 1080, -1920, 0);
    layout.fullScreen = fullScreen;
    layout.keepOnScreen = 1;
    layout.monitor = monitor;
    return layout;
}

// A lens kept on the screen moves into the pointer's monitor; its source stays centred on the
// pointer: at zoom 2 a 600 x 150 lens shows 300 x 74 around it (half sizes 150 and 37).
TEST(LensGeometry, KeptOnScreenTable) {
    const LensRect primary{0, 0, 1920, 1080};
    const LensRect left{-1920, 0, 0, 1080};
    const auto around = [](LensPoint p) { return LensRect{p.x - 150, p.y - 37, p.x + 150, p.y + 37}; };
    const struct {
        const char* what;
        LensLayout layout;
        LensPoint pointer;
        LensRect lens;
    } cases[] = {
        {"inside: centred as ever", KeptOnScreen(600, 150, primary), {1000, 500}, {700, 425, 1300, 575}},
        {"left edge", KeptOnScreen(600, 150, primary), {100, 500}, {0, 425, 600, 575}},
        {"right edge", KeptOnScreen(600, 150, primary), {1900, 500}, {1320, 425, 1920, 575}},
        {"top edge", KeptOnScreen(600, 150, primary), {1000, 20}, {700, 0, 1300, 150}},
        {"bottom edge", KeptOnScreen(600, 150, primary), {1000, 1070}, {700, 930, 1300, 1080}},
        {"top-left corner", KeptOnScreen(600, 150, primary), {0, 0}, {0, 0, 600, 150}},
        // At the seam of two monitors the lens stays on the pointer's one.
        {"left monitor, right edge at the seam", KeptOnScreen(600, 150, left), {-10, 1075}, {-600, 930, 0, 1080}},
        {"primary monitor, left edge at the seam", KeptOnScreen(600, 150, primary), {10, 500}, {0, 425, 600, 575}},
        // A lens wider than the monitor starts at its left edge.
        {"wider than the monitor", KeptOnScreen(2400, 150, primary), {960, 500}, {0, 425, 2400, 575}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const LensPlacement got = ComputeLensPlacement(c.layout, c.pointer);
        EXPECT_EQ(got.lens, c.lens) << "row " << i << " (" << c.what << "): lens " << got.lens.left << ","
                                    << got.lens.top << "," << got.lens.right << "," << got.lens.bottom;
        const LensRect source = c.what == std::string("wider than the monitor")
                                    ? LensRect{c.pointer.x - 600, c.pointer.y - 37, c.pointer.x + 600, c.pointer.y + 37}
                                    : around(c.pointer);
        EXPECT_EQ(got.source, source) << "row " << i << " (" << c.what << "): source " << got.source.left << ","
                                      << got.source.top << "," << got.source.right << "," << got.source.bottom;
        EXPECT_EQ(got.width, c.layout.cx) << "row " << i;
        EXPECT_EQ(got.height, c.layout.cy) << "row " << i;
    }
    // Full screen is pinned to its screen area anyway: the setting changes nothing there.
    const LensPlacement full = ComputeLensPlacement(KeptOnScreen(600, 150, primary, 1), LensPoint{100, 500});
    EXPECT_EQ(full.lens, (LensRect{-1920, 0, 1920, 1080}));
    // Without the setting the lens hangs over the edge.
    LensLayout off = KeptOnScreen(600, 150, primary);
    off.keepOnScreen = 0;
    EXPECT_EQ(ComputeLensPlacement(off, LensPoint{100, 500}).lens, (LensRect{-200, 425, 400, 575}));
}

// Full screen on one monitor is full screen with that monitor as the screen area: the lens covers
// it exactly and the source slides within it.
TEST(LensGeometry, FullScreenOnOneMonitorOfTwo) {
    const struct {
        LensPoint pointer;
        LensRect source;
    } rows[] = {
        {{-960, 540}, {-1440, 270, -480, 810}},  // centre of the left monitor
        {{-1920, 0}, {-1920, 0, -960, 540}},     // its top-left corner
        {{-1, 1079}, {-960, 539, 0, 1079}},      // its bottom-right corner, truncated toward zero
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const LensPlacement got = ComputeLensPlacement(FullScreen(2.0f, 1920, 1080, -1920, 0), rows[i].pointer);
        EXPECT_EQ(got.lens, (LensRect{-1920, 0, 0, 1080})) << "row " << i;
        EXPECT_EQ(got.source, rows[i].source) << "row " << i << ": " << got.source.left << "," << got.source.top << ","
                                              << got.source.right << "," << got.source.bottom;
    }
}

// The docked band across the top of the pointer's monitor, and what it shows: the area around the
// pointer, never the band's own rows.
TEST(LensGeometry, DockedBandTable) {
    const struct {
        const char* what;
        LensRect monitor;
        int cy;
        float zoom;
        LensPoint pointer;
        LensRect band;
        LensRect source;
    } rows[] = {
        // 1280 x 150 at zoom 2: a source of 640 x 74 (half heights 75 / 2 = 37) centred on the pointer.
        {"below the band", {0, 0, 1280, 800}, 150, 2.0f, {640, 400}, {0, 0, 1280, 150}, {320, 363, 960, 437}},
        // The pointer in the band's rows: the source starts at the band's bottom.
        {"in the band", {0, 0, 1280, 800}, 150, 2.0f, {900, 60}, {0, 0, 1280, 150}, {580, 150, 1220, 224}},
        // Just below the band, half a source high: it would reach 12 rows into the band.
        {"just below the band", {0, 0, 1280, 800}, 150, 2.0f, {100, 175}, {0, 0, 1280, 150}, {-220, 150, 420, 224}},
        // Zoom 4: half heights 100 / 4 = 25, half widths 960 / 4 = 240.
        {"zoom 4, 1920 wide", {0, 0, 1920, 1080}, 200, 4.0f, {1000, 700}, {0, 0, 1920, 200}, {760, 675, 1240, 725}},
        // A monitor left of the primary, at negative x; the band is that monitor's.
        {"left monitor", {-1920, 0, 0, 1080}, 150, 2.0f, {-960, 540}, {-1920, 0, 0, 150}, {-1440, 503, -480, 577}},
        // Higher than the monitor: the monitor's height.
        {"taller than the monitor",
         {0, 0, 1280, 800},
         1000,
         2.0f,
         {640, 400},
         {0, 0, 1280, 800},
         {320, 800, 960, 1200}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        const LensRect band = DockedBandRect(r.monitor, r.cy);
        EXPECT_EQ(band, r.band) << "row " << i << " (" << r.what << "): band " << band.left << "," << band.top << ","
                                << band.right << "," << band.bottom;
        const LensPlacement got = ComputeDockedPlacement(band, r.zoom, 3840, 1080, r.pointer);
        EXPECT_EQ(got.lens, r.band) << "row " << i;
        EXPECT_EQ(got.source, r.source) << "row " << i << " (" << r.what << "): source " << got.source.left << ","
                                        << got.source.top << "," << got.source.right << "," << got.source.bottom;
        EXPECT_EQ(got.width, r.band.Width()) << "row " << i;
        EXPECT_EQ(got.height, r.band.Height()) << "row " << i;
    }
}

TEST(LensGeometry, SourceExtentOfAPartialCaptureAndStoredZoomBounds) {
    const struct {
        int lens;
        float zoom;
        int screen;
        int extent;
    } rows[] = {
        {600, 2.0f, 1920, 300},  {600, 3.0f, 1920, 200},        {150, 2.0f, 1080, 75},
        {600, 0.5f, 1920, 1200}, {600, 0.0000001f, 1920, 1920}, {2400, 0.0000001f, 1920, 2400},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(SourceExtent(rows[i].lens, rows[i].zoom, rows[i].screen), rows[i].extent) << "row " << i;

    const struct {
        float stored;
        float zoom;
    } zooms[] = {{0.0000001f, 0.0000001f}, {0.5f, 0.5f},    {1.0f, 1.0f}, {15.5f, 15.5f},
                 {16.0f, 16.0f},           {100.0f, 16.0f}, {0.0f, 2.0f}, {-3.0f, 2.0f}};
    for (size_t i = 0; i < std::size(zooms); ++i)
        EXPECT_EQ(LimitStoredZoom(zooms[i].stored), zooms[i].zoom) << "row " << i;
}

TEST(LensGeometry, FullScreenSourceSlidesAcrossTheScreen) {
    // Moving the pointer from edge to edge moves the source from edge to edge, never outside.
    LensLayout layout = FullScreen(4.0f, 1280, 800);
    int previousLeft = -1;
    for (int x = 0; x < 1280; x += 7) {
        LensPlacement got = ComputeLensPlacement(layout, {x, 400});
        ASSERT_GE(got.source.left, 0) << "x " << x;
        ASSERT_LE(got.source.right, 1280) << "x " << x;
        ASSERT_GE(got.source.left, previousLeft) << "x " << x;
        previousLeft = got.source.left;
    }
    EXPECT_EQ(ComputeLensPlacement(layout, {1279, 799}).source.right, 1279);
}

struct SizeCase {
    int cx, cy, screenW, screenH;
    int wantCx, wantCy;
};

TEST(LensGeometry, SizeLimitsTable) {
    const SizeCase cases[] = {
        {1001, 149, 1920, 1080, 1000, 150},
        {251, 600, 1920, 1080, 250, 600},
        {5000, 5000, 1920, 1080, 1920, 1080},
        {600, 150, 1920, 1080, 600, 150},
        {598, 153, 1280, 800, 596, 152},
        {247, 147, 1280, 800, 250, 150},
        // A screen smaller than the minimum still gets the minimum.
        {600, 600, 200, 100, 250, 150},
        {1283, 803, 1280, 800, 1280, 800},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SizeCase& c = cases[i];
        LensSize got = LimitLensSize(c.cx, c.cy, c.screenW, c.screenH);
        EXPECT_EQ(got.cx, c.wantCx) << "row " << i;
        EXPECT_EQ(got.cy, c.wantCy) << "row " << i;
    }
}

struct StepCase {
    float zoom;
    int direction;
    float want;
};

TEST(LensGeometry, StepZoomStaysWithinOneAndSixteen) {
    const StepCase cases[] = {
        {16.0f, +1, 16.0f}, {15.5f, +1, 16.0f}, {2.0f, +1, 3.0f}, {1.33f, -1, 1.0f}, {1.0f, -1, 1.0f},
        {2.0f, -1, 1.0f},   {0.5f, +1, 1.5f},   {0.5f, -1, 1.0f}, {3.0f, 0, 2.0f},   {20.0f, +1, 16.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(SteppedZoom(cases[i].zoom, cases[i].direction), cases[i].want) << "row " << i;
    }
}

struct InputCase {
    float zoom;
    ZoomInput input;
    bool handled;
    float want;
};

TEST(LensGeometry, ZoomInputTable) {
    const InputCase cases[] = {
        {2.0f, ZoomInput::StepIn, true, 3.0f},
        {16.0f, ZoomInput::StepIn, true, 16.0f},
        {1.33f, ZoomInput::StepOut, true, 1.0f},
        {7.0f, ZoomInput::Digit1, true, 1.0f},
        {1.0f, ZoomInput::Digit9, true, 9.0f},
        {4.0f, ZoomInput::Digit5, true, 5.0f},
        {4.0f, ZoomInput::KeyQ, true, 1.33f},
        {4.0f, ZoomInput::KeyW, true, 1.66f},
        {15.0f, ZoomInput::KeypadPlus, true, 16.0f},
        {16.0f, ZoomInput::KeypadPlus, false, 16.0f},
        {3.0f, ZoomInput::KeypadMinus, true, 2.0f},
        {2.0f, ZoomInput::KeypadMinus, false, 2.0f},  // the keypad stops at 2
        {2.0f, ZoomInput::WheelDown, true, 1.0f},     // the wheel goes down to 1
        {1.0f, ZoomInput::WheelDown, false, 1.0f},
        {16.0f, ZoomInput::WheelUp, false, 16.0f},
        {9.0f, ZoomInput::WheelUp, true, 10.0f},
        // A step from a zoom that is no whole number ends at 1 or 16, never beyond.
        {1.33f, ZoomInput::WheelDown, true, 1.0f},
        {1.66f, ZoomInput::WheelDown, true, 1.0f},
        {15.5f, ZoomInput::WheelUp, true, 16.0f},
        {15.33f, ZoomInput::WheelUp, true, 16.0f},
        {15.5f, ZoomInput::KeypadPlus, true, 16.0f},
        {15.33f, ZoomInput::KeypadPlus, true, 16.0f},
        {15.99f, ZoomInput::KeypadPlus, true, 16.0f},
        {15.5f, ZoomInput::StepIn, true, 16.0f},
        {1.33f, ZoomInput::StepOut, true, 1.0f},
        {2.33f, ZoomInput::KeypadMinus, true, 1.33f},  // above 2: one whole step, which stays above 1
        {16.0f, ZoomInput::KeypadMinus, true, 15.0f},
        {16.0f, ZoomInput::WheelDown, true, 15.0f},
        // A stored zoom in (0, 1] is kept, and the steps down leave it alone.
        {0.5f, ZoomInput::WheelDown, false, 0.5f},
        {0.5f, ZoomInput::KeypadMinus, false, 0.5f},
        {0.5f, ZoomInput::WheelUp, true, 1.5f},
        {0.5f, ZoomInput::KeypadPlus, true, 1.5f},
        {1.0f, ZoomInput::WheelUp, true, 2.0f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ZoomChange got = ZoomAfterInput(cases[i].zoom, cases[i].input);
        EXPECT_EQ(got.handled, cases[i].handled) << "row " << i;
        EXPECT_FLOAT_EQ(got.zoom, cases[i].want) << "row " << i;
    }
}

// Pressing one key or turning the wheel one way until the lens refuses: every zoom on the way lies
// within [1, 16], and the walk ends at the bound after as many steps as whole numbers lie before it.
TEST(LensGeometry, RepeatedStepsEndAtTheBounds) {
    const struct {
        float start;
        ZoomInput input;
        int steps;
        float end;
    } walks[] = {
        {1.33f, ZoomInput::KeypadPlus, 15, 16.0f},  // Q, then keypad plus: 2.33 ... 15.33, then 16
        {1.66f, ZoomInput::WheelUp, 15, 16.0f},     // W, then the wheel
        {15.5f, ZoomInput::WheelUp, 1, 16.0f},      // 16 at once
        {1.33f, ZoomInput::WheelDown, 1, 1.0f},     // 1 at once
        {15.5f, ZoomInput::WheelDown, 15, 1.0f},    // 14.5 ... 1.5, then 1
        {15.5f, ZoomInput::KeypadMinus, 14, 1.5f},  // the keypad stops once the zoom is 2 or less
    };
    for (size_t i = 0; i < std::size(walks); ++i) {
        float zoom = walks[i].start;
        int steps = 0;
        for (ZoomChange change; (change = ZoomAfterInput(zoom, walks[i].input)).handled && steps < 100; ++steps) {
            zoom = change.zoom;
            ASSERT_GE(zoom, 1.0f) << "walk " << i << " step " << steps;
            ASSERT_LE(zoom, 16.0f) << "walk " << i << " step " << steps;
        }
        EXPECT_EQ(steps, walks[i].steps) << "walk " << i;
        EXPECT_FLOAT_EQ(zoom, walks[i].end) << "walk " << i;
    }
}

TEST(LensGeometry, WheelAndScrollCodes) {
    struct Row {
        bool wheel;
        int value;
        bool any;
        ZoomInput input;
    };
    const Row rows[] = {
        {true, 120, true, ZoomInput::WheelUp},  {true, -120, true, ZoomInput::WheelDown},
        {true, 0, false, ZoomInput::WheelUp},   {false, 0, true, ZoomInput::WheelDown},  // SB_LINEUP
        {false, 2, true, ZoomInput::WheelDown},                                          // SB_PAGEUP
        {false, 1, true, ZoomInput::WheelUp},                                            // SB_LINEDOWN
        {false, 3, true, ZoomInput::WheelUp},                                            // SB_PAGEDOWN
        {false, 5, false, ZoomInput::WheelUp},                                           // SB_THUMBTRACK
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ZoomInput input = ZoomInput::StepIn;
        bool any = rows[i].wheel ? WheelZoomInput(static_cast<short>(rows[i].value), input)
                                 : ScrollZoomInput(rows[i].value, input);
        EXPECT_EQ(any, rows[i].any) << "row " << i;
        if (any) EXPECT_EQ(input, rows[i].input) << "row " << i;
    }
}

}  // namespace
