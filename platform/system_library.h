#pragma once

#include "platform/win.h"

// A system library from the program's folder and the system folders, never from the current
// folder, where anyone could place a file of that name; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
