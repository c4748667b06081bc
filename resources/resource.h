#pragma once

// Resource ids, shared by the .rc file and the code.
#define IDS_APP_NAME 103
#define IDI_OPTIVANE 107
#define IDC_OPTIVANE_ACCEL 109
#define IDD_HOTKEY 103

#define IDM_ALT_SLASH 104
#define IDM_SHOW_HIDE_ACCEL 32773
