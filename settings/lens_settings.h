#pragma once

#include "settings/ini_names.h"

// The lens settings of one profile: the eight lens keys of its section, as a plain value. The lens
// copies them in when a profile is loaded and hands them out to be saved.
struct LensSettings {
    int cx = 600;  // configured size
    int cy = 150;
    float zoom = 2.0f;
    int mode = 0;  // window mode 0..2
    int fullScreen = 0;
    int border = 1;
    int closeByClick = 1;  // "close_by_mouse_down": a mouse press on the lens hides it
    int escSetting = 0;    // "always_hide_by_esc", 0..2
};

// One key of the table: an integer field, or (zoom only) a decimal one.
struct LensSettingKey {
    const wchar_t* name;
    int LensSettings::*intField;
    float LensSettings::*floatField;
};

// The eight keys in the order they are read and written.
inline constexpr LensSettingKey kLensSettingKeys[] = {
    {kKeyCx, &LensSettings::cx, nullptr},
    {kKeyCy, &LensSettings::cy, nullptr},
    {kKeyZoom, nullptr, &LensSettings::zoom},
    {kKeyZoomMode, &LensSettings::mode, nullptr},
    {kKeyFullScreen, &LensSettings::fullScreen, nullptr},
    {kKeyWindowBorder, &LensSettings::border, nullptr},
    {kKeyCloseByMouseDown, &LensSettings::closeByClick, nullptr},
    {kKeyAlwaysHideByEsc, &LensSettings::escSetting, nullptr},
};
