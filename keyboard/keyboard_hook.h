#pragma once

#include "platform/win.h"

// Installs (or replaces) the low-level keyboard hook of the GUI thread; a failure is shown in the
// "Error hooking keyboard" box and the program goes on without the hotkey.
void InstallKeyboardHook();

// The hook procedure: fires the hotkey and the left-Windows-key zoom shortcuts.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM message, LPARAM event) noexcept;

// Synthesised key releases, marked so that the hook lets them through.
void InjectKeyUp(int key);
void ReleaseModifierKeys();
