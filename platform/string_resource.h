#pragma once

#include "base/wide_string.h"
#include "platform/win.h"

// The program's name from its string resource IDS_APP_NAME in module, read as every string resource
// of the program is, into 255 code units (254 characters and the terminator).
WideString ProgramNameResource(HINSTANCE module);
