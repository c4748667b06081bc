#pragma once

#include "platform/win.h"

// Reads the hotkey from "hk_new" (default "L-Win+ESC") with command 32773 for the target window.
void LoadHotkey(HWND target);
// Installs the low-level keyboard hook; reports a failure with "Error hooking keyboard".
void InstallKeyboardHook();
// The hotkey dialog, modal over owner.
void ShowHotkeyDialog(HWND owner);
