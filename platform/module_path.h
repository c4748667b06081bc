#pragma once

#include "base/wide_string.h"
#include "platform/win.h"

// The full path of a module's file (the program's own for null), however long; empty on failure.
WideString ModuleFileName(HMODULE module);
