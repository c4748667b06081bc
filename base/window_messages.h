#pragma once

#include <cstdint>

// Window messages as the portable code names them, with their Windows values, and the program's
// private messages.

// The keyboard messages of a low-level key event.
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmSysKeyDown = 0x0104;
constexpr uint32_t kWmSysKeyUp = 0x0105;

// The mouse presses that the tray icon's callback carries in its lParam.
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmRButtonDown = 0x0204;
// The wheel message of a low-level mouse event.
constexpr uint32_t kWmMouseWheel = 0x020A;

// The scroll codes of WM_HSCROLL and WM_VSCROLL, in the low word of wParam.
constexpr int kSbLineUp = 0;
constexpr int kSbLineDown = 1;
constexpr int kSbPageUp = 2;
constexpr int kSbPageDown = 3;

// The first message number free for a program's own use between its windows.
constexpr uint32_t kWmApp = 0x8000;

// The program's private messages.
constexpr uint32_t WM_TRAY_CALLBACK = kWmApp + 100;      // 32868, to the main window: a tray icon event
constexpr uint32_t WM_INSTALL_TRAY_ICON = kWmApp + 101;  // to the main window: add the tray icon
constexpr uint32_t WM_LENS_SET_MODE = 12149;             // to the lens: apply the mode in wParam, then show
constexpr uint32_t WM_LENS_APPBAR = kWmApp + 120;        // to the lens: the shell's news of the docked band's app bar
