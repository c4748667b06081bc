#pragma once

// The GDI+ headers on the program's footing: they need the COM stream types, which the lean
// Windows headers leave out, and the two-argument min and max that NOMINMAX takes away.
#include <objidl.h>

#include <algorithm>

#include "platform/win.h"

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus

#include <gdiplus.h>
