#pragma once

// What the lens does with its keys, its captions and its rotating title, free of Windows.
#include <cstdint>

#include "base/virtual_keys.h"
#include "base/wide_string.h"
#include "magnifier/geometry.h"

enum class LensKeyAction {
    None,            // not a lens key: goes on to default handling
    Zoom,            // the zoom input in LensKey::zoomInput
    CopyColor,       // P, C: the colour under the pointer to the clipboard
    CopyImage,       // B: the lens picture to the clipboard
    ExportPicture,   // T: the lens picture to a JPEG file
    FullScreen,      // F, F11
    Border,          // E
    Help,            // F1: hide, then the main window's help screen
    Mode,            // F2, F3, F4: the mode in LensKey::mode
    CycleMode,       // X
    HotkeyDialog,    // H: hide, then the main window's hotkey dialog
    Escape,          // Esc: may hide, and goes on to default handling
    Arrow,           // Left, Right, Up, Down: size, or with Ctrl move
    FollowKeyboard,  // K: following the text caret and the focus on or off
    ColorFilter,     // I: the next colour filter
    Smoothing,       // S: smoothing on or off
    Shape,           // O: the round lens or the rectangle
    Crosshair,       // G: the crosshair on or off
    Pointer,         // M: the pointer inside the lens on or off
    Docked,          // D: the docked band or the lens
};

struct LensKey {
    LensKeyAction action = LensKeyAction::None;
    ZoomInput zoomInput = ZoomInput::StepIn;  // for Zoom
    int mode = 0;                             // for Mode
};

// zoomedByHook: the keyboard hook has zoomed at this very press (left Windows + plus or minus of
// the keypad or the main keyboard) and passed the key on; the lens then leaves it alone instead of taking a second
// step.
LensKey DecideLensKey(uint32_t virtualKey, bool zoomedByHook = false);

// The arrow step: 2 pixels while Shift is held, else 20.
int ArrowStep(bool shiftHeld);

// What an arrow key changes: the lens size by (width, height) and, with Ctrl, the window by
// (dx, dy), a positive dy moving it up.
struct ArrowChange {
    int width = 0;
    int height = 0;
    int dx = 0;
    int dy = 0;
};

// Left narrows and moves left, Right widens and moves right, Up heightens and moves up, Down
// lowers and moves down; any other key changes nothing.
ArrowChange ArrowKeyChange(uint32_t virtualKey, int step);

// The Esc presses of the live modes with the "double Esc" setting: the time of the press that
// may start a double press, or none.
struct EscPresses {
    bool pending = false;
    uint32_t lastPress = 0;  // milliseconds, as the system's tick count
};

// Whether Esc hides the lens. Never while the left Windows key or Ctrl is held (the hotkey and
// the system's own Ctrl+Esc). Mode 0 hides at every press. The live modes (1, 2) follow the Esc
// setting: 0 never hides, 1 hides, 2 hides at the second press within doubleClickMs of the first.
bool EscHidesLens(int mode, int escSetting, bool modifierHeld, uint32_t now, uint32_t doubleClickMs,
                  EscPresses& presses);

// The captions above the lens, and how long they stay: a new zoom 6 seconds, a new mode or any
// other setting of the lens keys 3 seconds.
WideString ZoomCaption(float zoom);               // "%.1f X "
WideString ModeCaption(const wchar_t* modeText);  // "Mode: %s"
constexpr unsigned kZoomCaptionMs = 6000;
constexpr unsigned kModeCaptionMs = 3000;

// The rotating title: the text the lens window takes at this refresh count, or null when it
// keeps the one it has. Language 1 gets the English texts, every other language the German ones.
const wchar_t* RotatingTitle(int titleTick, int languageIndex);
// The refresh count after this one: 0..1000, then 0 again.
int NextTitleTick(int titleTick);

// A colour 0x00BBGGRR as six upper-case hexadecimal digits, red, green, blue; the buffer needs
// room for 7 code units.
wchar_t* ColorToHex(uint32_t colour, wchar_t* buffer);

// A picture of the screen: the screen point of its top-left pixel and its size.
struct CaptureArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The pixel of the capture that shows the screen point (x, y); false when the point lies outside it.
bool CapturePixel(const CaptureArea& capture, int x, int y, int& pixelX, int& pixelY);
