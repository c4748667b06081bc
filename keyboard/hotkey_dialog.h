#pragma once

#include "platform/win.h"

// The hotkey dialog (template 103), modal over owner: 1 after OK, which stores "hk_new" and puts
// the new hotkey into effect at once, 2 after cancel.
INT_PTR ShowHotkeyDialog(HWND owner);

INT_PTR CALLBACK HotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Control ids of the dialog.
constexpr int kIdModifierList = 1002;
constexpr int kIdKeyList = 1003;
