#pragma once

#include "app/command_table.h"
#include "platform/win.h"

// The hidden main window: receives every command of the program; shown, it is the help screen.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// What the main window answers to a message: its own result, or nothing when the message goes on
// to DefWindowProcW (the window procedure is this and that).
Answer AnswerMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
