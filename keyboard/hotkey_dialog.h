#pragma once

#include "platform/win.h"

// The hotkey dialog (template IDD_HOTKEY of the module instance), modal over owner: 1 after OK,
// which stores "hk_new" and puts the new hotkey into effect at once, 2 after cancel.
INT_PTR ShowHotkeyDialog(HINSTANCE instance, HWND owner);

INT_PTR CALLBACK HotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
