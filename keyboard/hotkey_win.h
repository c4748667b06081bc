#pragma once

#include "keyboard/hotkey_dialog.h"
#include "keyboard/keyboard_hook.h"
#include "platform/win.h"

// Reads the hotkey from "hk_new" (default "L-Win+ESC") with command 32773 for the target window.
void LoadHotkey(HWND target);
