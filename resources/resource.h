#pragma once

// Every id of the program in one list: resources, dialog controls and commands (the low word of
// WM_COMMAND's wParam). Plain #defines, so that the .rc file reads them too. The private messages
// are in base/window_messages.h.

// Resources.
#define IDS_APP_NAME 103
#define IDI_OPTIVANE 107
#define IDC_OPTIVANE_ACCEL 109
#define IDD_HOTKEY 103

// Controls of the hotkey dialog.
#define IDC_MODIFIER_LIST 1002
#define IDC_KEY_LIST 1003

// Commands of the main window.
#define IDM_ACCEL_NONE 104  // Alt+'/' and Alt+'?': bound, no action
#define IDM_EXIT 105
#define ID_SHOW_HIDE 32773
#define ID_HOMEPAGE 32775
#define ID_HELP 32776
#define ID_SET_HOTKEY 32777
#define ID_AUTOSTART 32778
#define ID_SET_MODE1 32779
#define ID_SET_MODE2 32780
#define ID_SET_MODE3 32781
#define ID_DONATE 32790
#define ID_FULL_SCREEN 32791
#define ID_WINDOW_BORDER 32792
#define ID_LANGUAGE_FIRST 33000
#define ID_LANGUAGE_LAST 33100
#define ID_TRANSLATE 33101
#define ID_ZOOM_IN 33102
#define ID_ZOOM_OUT 33103
#define ID_LOAD_LANGUAGE 33121

// Commands handled inside the context menu.
#define ID_MODE_FIRST 11110
#define ID_CLOSE_BY_MOUSE 20012
#define ID_ESC_MODE_FIRST 20013
#define ID_FOLLOW_KEYBOARD 20016
#define ID_PROFILE_FIRST 33110  // + profile number 0..5
#define ID_PROFILE_LAST 33115
#define ID_COLOR_FILTER_FIRST 20020  // + colour filter 0..3
#define ID_SMOOTHING 20024
#define ID_SHAPE_FIRST 20025  // + shape 0..1
#define ID_CROSSHAIR 20027
#define ID_POINTER 20028
#define ID_DOCKED 20040

// Commands of the lens window.
#define ID_LENS_ZOOM_OUT 2221
#define ID_LENS_ZOOM_IN 2222
