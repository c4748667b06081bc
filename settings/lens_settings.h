#pragma once

#include "settings/ini_names.h"

// The lens settings of one profile: the lens keys of its section, as a plain value. The lens
// copies them in when a profile is loaded and hands them out to be saved.
struct LensSettings {
    int cx = 600;  // configured size
    int cy = 150;
    float zoom = 2.0f;
    int mode = 0;  // window mode 0..2
    int fullScreen = 0;
    int border = 1;
    int closeByClick = 1;       // "close_by_mouse_down": a mouse press on the lens hides it
    int escSetting = 0;         // "always_hide_by_esc", 0..2
    int follow = 0;             // "follow": 1 follows the text caret and the focus too
    int smoothing = 0;          // "smoothing": 0 exact pixels, 1 smoothed enlargement
    int colorFilter = 0;        // "color_filter": 0 none, 1 inverted, 2 greyscale, 3 inverted greyscale
    int shape = 0;              // "shape": 0 rectangle, 1 the ellipse inscribed in the lens (window mode only)
    int crosshair = 0;          // "crosshair": 1 draws a one-pixel cross through the lens centre
    int pointer = 0;            // "pointer": 1 draws the pointer enlarged inside the lens
    int fullScreenMonitor = 0;  // "full_screen_monitor": 1 full screen covers the pointer's monitor only
    int keepOnScreen = 0;       // "keep_on_screen": 1 holds the lens window inside the pointer's monitor
    int docked = 0;             // "docked": 1 the band across the top of the pointer's monitor
};

// How many values "color_filter" has (0 to 3, as the field says).
inline constexpr int kColorFilterCount = 4;

// One key of the table: an integer field, or (zoom only) a decimal one.
struct LensSettingKey {
    const wchar_t* name;
    int LensSettings::*intField;
    float LensSettings::*floatField;
};

// The keys in the order they are read and written.
inline constexpr LensSettingKey kLensSettingKeys[] = {
    {kKeyCx, &LensSettings::cx, nullptr},
    {kKeyCy, &LensSettings::cy, nullptr},
    {kKeyZoom, nullptr, &LensSettings::zoom},
    {kKeyZoomMode, &LensSettings::mode, nullptr},
    {kKeyFullScreen, &LensSettings::fullScreen, nullptr},
    {kKeyWindowBorder, &LensSettings::border, nullptr},
    {kKeyCloseByMouseDown, &LensSettings::closeByClick, nullptr},
    {kKeyAlwaysHideByEsc, &LensSettings::escSetting, nullptr},
    {kKeyFollow, &LensSettings::follow, nullptr},
    {kKeySmoothing, &LensSettings::smoothing, nullptr},
    {kKeyColorFilter, &LensSettings::colorFilter, nullptr},
    {kKeyShape, &LensSettings::shape, nullptr},
    {kKeyCrosshair, &LensSettings::crosshair, nullptr},
    {kKeyPointer, &LensSettings::pointer, nullptr},
    {kKeyFullScreenMonitor, &LensSettings::fullScreenMonitor, nullptr},
    {kKeyKeepOnScreen, &LensSettings::keepOnScreen, nullptr},
    {kKeyDocked, &LensSettings::docked, nullptr},
};

// A stored value the program does not know reads as the default.
inline LensSettings WithKnownValues(LensSettings settings) {
    if (settings.follow != 0 && settings.follow != 1) settings.follow = 0;
    if (settings.smoothing != 0 && settings.smoothing != 1) settings.smoothing = 0;
    if (settings.colorFilter < 0 || settings.colorFilter >= kColorFilterCount) settings.colorFilter = 0;
    if (settings.shape != 0 && settings.shape != 1) settings.shape = 0;
    if (settings.crosshair != 0 && settings.crosshair != 1) settings.crosshair = 0;
    if (settings.pointer != 0 && settings.pointer != 1) settings.pointer = 0;
    if (settings.fullScreenMonitor != 0 && settings.fullScreenMonitor != 1) settings.fullScreenMonitor = 0;
    if (settings.keepOnScreen != 0 && settings.keepOnScreen != 1) settings.keepOnScreen = 0;
    // Full screen and the docked band exclude each other; a file that asks for both gets full screen.
    if (settings.docked != 0 && settings.docked != 1) settings.docked = 0;
    if (settings.fullScreen) settings.docked = 0;
    return settings;
}
