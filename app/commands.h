#pragma once

// Command identifiers (low word of WM_COMMAND's wParam) and the private messages of the program.
enum : unsigned {
    IDM_EXIT = 105,
    IDM_ACCEL_NONE = 104,  // Alt+'/' and Alt+'?': bound, no action
    ID_SHOW_HIDE = 32773,
    ID_HOMEPAGE = 32775,
    ID_HELP = 32776,
    ID_SET_HOTKEY = 32777,
    ID_AUTOSTART = 32778,
    ID_SET_MODE1 = 32779,
    ID_SET_MODE2 = 32780,
    ID_SET_MODE3 = 32781,
    ID_DONATE = 32790,
    ID_FULL_SCREEN = 32791,
    ID_WINDOW_BORDER = 32792,
    ID_LANGUAGE_FIRST = 33000,
    ID_LANGUAGE_LAST = 33100,
    ID_TRANSLATE = 33101,
    ID_ZOOM_IN = 33102,
    ID_ZOOM_OUT = 33103,
    ID_LOAD_LANGUAGE = 33121,

    // Handled inside the context menu.
    ID_MODE_FIRST = 11110,
    ID_CLOSE_BY_MOUSE = 20012,
    ID_ESC_MODE_FIRST = 20013,
    ID_PROFILE_FIRST = 33110,

    // Commands of the lens window.
    ID_LENS_ZOOM_OUT = 2221,
    ID_LENS_ZOOM_IN = 2222,

    // Private messages.
    WM_TRAY_CALLBACK = 32868,  // WM_APP + 100
    WM_LENS_SET_MODE = 12149,
};
