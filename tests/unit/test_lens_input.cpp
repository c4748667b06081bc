// The lens's key table, arrow changes, Esc rule, captions, rotating title, colour text and the
// pixel of the screen picture under the pointer.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "magnifier/lens_input.h"

namespace {

std::wstring S(const WideString& value) { return std::wstring(value.Chars(), static_cast<size_t>(value.Length())); }

TEST(LensKeys, EveryKeyOfTheTableAndOnlyThose) {
    struct Row {
        uint32_t key;
        LensKeyAction action;
        int extra;  // zoom input or mode
    };
    using A = LensKeyAction;
    const Row rows[] = {
        {0x31, A::Zoom, static_cast<int>(ZoomInput::Digit1)},
        {0x35, A::Zoom, static_cast<int>(ZoomInput::Digit5)},
        {0x39, A::Zoom, static_cast<int>(ZoomInput::Digit9)},
        {0x51, A::Zoom, static_cast<int>(ZoomInput::KeyQ)},
        {0x57, A::Zoom, static_cast<int>(ZoomInput::KeyW)},
        {0x6B, A::Zoom, static_cast<int>(ZoomInput::KeypadPlus)},
        {0x6D, A::Zoom, static_cast<int>(ZoomInput::KeypadMinus)},
        {0xBB, A::Zoom, static_cast<int>(ZoomInput::KeypadPlus)},   // "=/+" of the main keyboard
        {0xBD, A::Zoom, static_cast<int>(ZoomInput::KeypadMinus)},  // "-" of the main keyboard
        {0x50, A::CopyColor, 0},
        {0x43, A::CopyColor, 0},
        {0x42, A::CopyImage, 0},
        {0x54, A::ExportPicture, 0},
        {0x46, A::FullScreen, 0},
        {0x7A, A::FullScreen, 0},
        {0x45, A::Border, 0},
        {0x70, A::Help, 0},
        {0x71, A::Mode, 0},
        {0x72, A::Mode, 1},
        {0x73, A::Mode, 2},
        {0x58, A::CycleMode, 0},
        {0x48, A::HotkeyDialog, 0},
        {0x1B, A::Escape, 0},
        {0x25, A::Arrow, 0},
        {0x26, A::Arrow, 0},
        {0x27, A::Arrow, 0},
        {0x28, A::Arrow, 0},
        {0x4B, A::FollowKeyboard, 0},
        {0x49, A::ColorFilter, 0},
        {0x53, A::Smoothing, 0},
        {0x4F, A::Shape, 0},      // O
        {0x47, A::Crosshair, 0},  // G
        {0x4D, A::Pointer, 0},    // M
        // Neighbours of the table's keys do nothing.
        {0x30, A::None, 0},  // 0
        {0x3A, A::None, 0},
        {0x74, A::None, 0},  // F5
        {0x79, A::None, 0},  // F10
        {0x7B, A::None, 0},  // F12
        {0x61, A::None, 0},  // keypad 1
        {0x6C, A::None, 0},  // keypad separator
        {0x41, A::None, 0},  // A
        {0x24, A::None, 0},  // Home
        {0x29, A::None, 0},
        {0xBA, A::None, 0},   // ";:"
        {0xBC, A::None, 0},   // ","
        {0xBE, A::None, 0},   // "."
        {0x151, A::None, 0},  // Q's code with a high bit: not Q
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const LensKey k = DecideLensKey(r.key);
        EXPECT_EQ(k.action, r.action) << "row " << i;
        if (r.action == A::Zoom) EXPECT_EQ(static_cast<int>(k.zoomInput), r.extra) << "row " << i;
        if (r.action == A::Mode) EXPECT_EQ(k.mode, r.extra) << "row " << i;
    }
}

// A press the keyboard hook has zoomed at already: plus and minus of the keypad and of the main
// keyboard are not taken a second time; every other key is the lens's as before.
TEST(LensKeys, KeypadPlusAndMinusZoomedByTheHookAreLeftAlone) {
    const struct {
        uint32_t key;
        LensKeyAction action;
    } rows[] = {
        {0x6B, LensKeyAction::None},       {0x6D, LensKeyAction::None},   {0x33, LensKeyAction::Zoom},
        {0x46, LensKeyAction::FullScreen}, {0x1B, LensKeyAction::Escape}, {0xBB, LensKeyAction::None},
        {0xBD, LensKeyAction::None},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(DecideLensKey(rows[i].key, true).action, rows[i].action) << "row " << i;
}

TEST(LensKeys, ArrowsSizeAndMoveByTheStep) {
    EXPECT_EQ(ArrowStep(true), 2);
    EXPECT_EQ(ArrowStep(false), 20);
    struct Row {
        uint32_t key;
        int step;
        ArrowChange want;
    };
    const Row rows[] = {
        {0x25, 20, {-20, 0, -20, 0}},  // Left: narrower, moves left
        {0x27, 2, {2, 0, 2, 0}},       // Right: wider, moves right
        {0x26, 20, {0, 20, 0, 20}},    // Up: taller, moves up (positive dy)
        {0x28, 2, {0, -2, 0, -2}},     // Down: lower, moves down
        {0x41, 20, {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const ArrowChange c = ArrowKeyChange(rows[i].key, rows[i].step);
        EXPECT_EQ(c.width, rows[i].want.width) << "row " << i;
        EXPECT_EQ(c.height, rows[i].want.height) << "row " << i;
        EXPECT_EQ(c.dx, rows[i].want.dx) << "row " << i;
        EXPECT_EQ(c.dy, rows[i].want.dy) << "row " << i;
    }
}

TEST(LensEsc, ModeZeroHidesUnlessAModifierIsHeldWhateverTheSetting) {
    for (int setting = 0; setting <= 2; ++setting) {
        EscPresses presses;
        EXPECT_TRUE(EscHidesLens(0, setting, false, 1000, 500, presses)) << "setting " << setting;
        EXPECT_FALSE(EscHidesLens(0, setting, true, 1100, 500, presses)) << "setting " << setting;
    }
}

TEST(LensEsc, LiveModesFollowTheSetting) {
    // Presses at the given times (double-click time 500 ms); whether each one hides.
    struct Row {
        int mode;
        int setting;
        bool modifier;
        uint32_t times[3];
        bool hides[3];
    };
    const Row rows[] = {
        {1, 0, false, {1000, 1100, 1200}, {false, false, false}},  // never
        {2, 0, false, {1000, 1100, 1200}, {false, false, false}},
        {1, 1, false, {1000, 5000, 9000}, {true, true, true}},  // every press
        {2, 1, false, {1000, 5000, 9000}, {true, true, true}},
        {1, 1, true, {1000, 1100, 1200}, {false, false, false}},             // not with Ctrl or the left Windows key
        {1, 2, false, {1000, 1400, 1500}, {false, true, false}},             // second within 500 ms; then a new pair
        {2, 2, false, {1000, 1500, 3000}, {false, true, false}},             // exactly the double-click time counts
        {1, 2, false, {1000, 1501, 1900}, {false, false, true}},             // too slow: the second one starts again
        {1, 2, true, {1000, 1100, 1200}, {false, false, false}},             // a held modifier never counts
        {2, 2, false, {0xFFFFFF00u, 0x00000050u, 0}, {false, true, false}},  // across the tick count's wrap
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EscPresses presses;
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(EscHidesLens(r.mode, r.setting, r.modifier, r.times[n], 500, presses), r.hides[n])
                << "row " << i << " press " << n;
    }
}

TEST(LensCaptions, ZoomAndModeTexts) {
    const struct {
        float zoom;
        const wchar_t* text;
    } rows[] = {
        {1.33f, L"1.3 X "}, {1.66f, L"1.7 X "}, {16.0f, L"16.0 X "}, {2.0f, L"2.0 X "}, {1.0f, L"1.0 X "},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(S(ZoomCaption(rows[i].zoom)), rows[i].text) << "row " << i;
    EXPECT_EQ(S(ModeCaption(L"Real time")), L"Mode: Real time");
    EXPECT_EQ(S(ModeCaption(L"Normal ")), L"Mode: Normal ");
}

TEST(LensTitle, TextsAtTheirTicksInBothColumns) {
    const struct {
        int tick;
        const wchar_t* english;  // null: the title stays
        const wchar_t* german;
    } rows[] = {
        {0, L"Click here to", L"Klicken Sie bitte hier "},
        {1, nullptr, nullptr},
        {199, nullptr, nullptr},
        {200, L"set keyboard focus", L"um den Tastaturfocus"},
        {400, L"to resize Magnifi", L"zu erhalten"},
        {600, L"over the Keyboard", L"um die Lupe einzustellen"},
        {800, L"[CTRL+ESC]=To-Tray\n", L"[UMSCHALT+ESC]=To-Tray\n"},
        {1000, nullptr, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const wchar_t* english = RotatingTitle(rows[i].tick, 1);
        const int others[] = {0, 2, 27};
        if (!rows[i].english) {
            EXPECT_EQ(english, nullptr) << "row " << i;
            for (int language : others) EXPECT_EQ(RotatingTitle(rows[i].tick, language), nullptr) << "row " << i;
            continue;
        }
        ASSERT_NE(english, nullptr) << "row " << i;
        EXPECT_EQ(std::wstring(english), rows[i].english) << "row " << i;
        for (int language : others) {
            const wchar_t* german = RotatingTitle(rows[i].tick, language);
            ASSERT_NE(german, nullptr) << "row " << i;
            EXPECT_EQ(std::wstring(german), rows[i].german) << "row " << i << " language " << language;
        }
    }
    // The last text ends in a real line feed.
    EXPECT_EQ(std::wstring(RotatingTitle(800, 1)).back(), L'\x0A');
}

TEST(LensTitle, OneCycleIs1001Refreshes) {
    int tick = 0;
    int changes = 0;
    for (int n = 0; n < 1001; ++n) {
        if (RotatingTitle(tick, 1)) ++changes;
        tick = NextTitleTick(tick);
    }
    EXPECT_EQ(tick, 0);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(NextTitleTick(999), 1000);
    EXPECT_EQ(NextTitleTick(1000), 0);
}

TEST(LensColour, SixUpperCaseDigitsRedGreenBlue) {
    const struct {
        uint32_t colour;  // 0x00BBGGRR
        const wchar_t* text;
    } rows[] = {
        {0x000080FF, L"FF8000"},  // orange
        {0x00000000, L"000000"}, {0x00FFFFFF, L"FFFFFF"}, {0x00ABCDEF, L"EFCDAB"},
        {0x00010203, L"030201"}, {0xFF0A0B0C, L"0C0B0A"},  // the high byte plays no part
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        wchar_t buffer[16];
        for (wchar_t& c : buffer) c = L'?';
        EXPECT_EQ(ColorToHex(rows[i].colour, buffer), buffer) << "row " << i;
        EXPECT_EQ(std::wstring(buffer), rows[i].text) << "row " << i;
    }
}

TEST(LensColour, ThePixelUnderThePointerInTheScreenPicture) {
    struct Row {
        CaptureArea capture;
        int x, y;
        bool inside;
        int px, py;
    };
    const Row rows[] = {
        {{0, 0, 1280, 800}, 640, 400, true, 640, 400},             // the whole screen at (0, 0)
        {{-1280, 0, 2560, 800}, -1, 10, true, 1279, 10},           // a virtual screen left of the primary one
        {{850, 463, 308, 82}, 1000, 500, true, 150, 37},           // a source area with its margin
        {{850, 463, 308, 82}, 850, 463, true, 0, 0},               // its first pixel
        {{850, 463, 308, 82}, 1157, 544, true, 307, 81},           // its last pixel
        {{850, 463, 308, 82}, 1158, 500, false, 0, 0},             // right of it
        {{850, 463, 308, 82}, 1000, 545, false, 0, 0},             // below it
        {{850, 463, 308, 82}, 849, 500, false, 0, 0},              // left of it
        {{850, 463, 308, 82}, 10, 10, false, 0, 0},                // near the screen's corner
        {{0, 0, 0, 0}, 0, 0, false, 0, 0},                         // an empty picture
        {{-2147483600, 0, 100, 100}, 2147483600, 5, false, 0, 0},  // far apart: no overflow
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        int px = -1, py = -1;
        EXPECT_EQ(CapturePixel(r.capture, r.x, r.y, px, py), r.inside) << "row " << i;
        if (r.inside) {
            EXPECT_EQ(px, r.px) << "row " << i;
            EXPECT_EQ(py, r.py) << "row " << i;
        }
    }
}

}  // namespace
