#pragma once

#include "platform/win.h"
#include "settings/wide_string.h"

// The full path of a module's file (the program's own for null), however long; empty on failure.
WideString ModuleFileName(HMODULE module);
