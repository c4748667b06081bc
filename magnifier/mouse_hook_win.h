#pragma once

#include "platform/win.h"

// The lens's low-level mouse hook, installed only while the lens is shown: Ctrl + Alt + the wheel
// posts a zoom step to `lens` (WM_COMMAND ID_LENS_ZOOM_IN or ID_LENS_ZOOM_OUT) and swallows the
// wheel event; every other event goes on at once. Installing again replaces the hook; a failure
// leaves the program without the shortcut and says nothing.
void InstallMouseHook(HWND lens);
void RemoveMouseHook();
bool MouseHookInstalled();

// The hook procedure.
LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM event) noexcept;
