#pragma once

#include "lang/menu.h"
#include "platform/win.h"

// The context menu of the program, opened by the tray icon's right button, WM_CONTEXTMENU and the
// key L of the help screen. Builds the menu from the current state, lets the user choose, and
// carries out the choice: modes, close-by-click, the Esc setting and profiles here, every other
// command by WM_COMMAND to window (the main window). Returns 1 when it handled the command itself.
int ShowContextMenu(HWND window);

// The menu's view of the program right now.
ContextMenuState CurrentMenuState();

// What ShowContextMenu does with a chosen command; returns 1 when it handled it itself.
int CarryOutMenuCommand(HWND window, int command);
