#pragma once

#include "app/command_table.h"
#include "platform/win.h"

// The hidden main window: receives every command of the program; shown, it is the help screen.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// What the main window answers to a message: its own result, or nothing when the message goes on
// to DefWindowProcW (the window procedure is this and that).
Answer AnswerMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The end of the user's session (log-off, shutdown) or the system closing the program for an
// installer: the settings saved as Exit saves them, the tray icon removed, and the main window
// destroyed, so that the message loop ends without a message box. Whatever else must be undone
// before the process may be ended without warning belongs here.
void EndSession(HWND window);
// Whether EndSession ran: the settings are saved already.
bool SessionEnded();
