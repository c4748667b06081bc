#pragma once

#include "platform/win.h"

// Reads the hotkey from "hk_new" (default "L-Win+ESC") with the show/hide command for the target window.
void LoadHotkey(HWND target);
