#pragma once

#include "platform/win.h"

// Paints the main window's whole client area: the help screen, a gradient from blue at the top
// towards red at the bottom with the program's keys in white on it.
void PaintHelp(HDC dc, HWND window);

// Draws the text in black in the rectangle, then in white moved by offset to the left and up.
void DrawShadowedText(HDC dc, const wchar_t* text, RECT rect, int offset);

// The font of the help screen for a client width.
LOGFONTW HelpFont(int clientWidth);

// Shows the help screen maximised on the monitor of the pointer, with the keyboard focus; a help
// screen shown on another monitor moves there.
void ShowHelpScreen(HWND window);
