#pragma once

#include "platform/win.h"

// The hidden main window: receives every command of the program; shown, it is the help screen.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Opens a language text as a web page, but only when it is an http:// or https:// address.
bool IsWebAddress(const wchar_t* text);
