#pragma once

#include "platform/win.h"

// RegisterTouchWindow, resolved at run time (systems before Windows 7 have none); false where it
// is missing or the system refused.
bool RegisterForTouch(HWND window, ULONG flags);
