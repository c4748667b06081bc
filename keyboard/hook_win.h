#pragma once

#include <cstdint>

#include "platform/win.h"

// Installs (or replaces) the low-level keyboard hook of the GUI thread; a failure is shown in the
// "Error hooking keyboard" box and the program goes on without the hotkey.
void InstallKeyboardHook();

// The hook procedure: fires the hotkey and the left-Windows-key zoom shortcuts.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM message, LPARAM event) noexcept;

// Synthesised key releases, marked so that the hook lets them through.
void InjectKeyUp(int key);
void ReleaseModifierKeys();

// Whether the hook zoomed at the key event of this virtual key and time (a key message carries the
// time of its event): the hook passes that key on, and the window that gets it must not zoom again.
bool HookZoomedAt(uint32_t virtualKey, uint32_t eventTime);
