#pragma once

#include "platform/win.h"

// SetProcessDPIAware when the system has it; 0 otherwise.
BOOL EnableDpiAwareness();
