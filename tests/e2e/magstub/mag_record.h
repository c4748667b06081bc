#pragma once

// What the stand-in Magnification.dll records of the calls it receives, in a named shared section
// that the test reads. Window handles are stored as 64-bit values.
#include "platform/win.h"

constexpr wchar_t kMagRecordName[] = L"Local\\OptivaneMagnificationStandIn";

struct MagRecord {
    LONG initializeCalls;
    LONG uninitializeCalls;
    LONG transformCalls;
    float lastTransform[9];
    LONG sourceCalls;
    RECT lastSource;
    LONG filterCalls;
    DWORD lastFilterMode;
    LONG lastFilterCount;
    ULONGLONG lastFilterControl;
    ULONGLONG lastFilterWindow;
    LONG controlsCreated;
    DWORD lastControlStyle;
    ULONGLONG lastControl;
    ULONGLONG lastControlParent;
    LONG colorEffectCalls;
    float lastColorEffect[25];  // row by row
    ULONGLONG lastColorEffectControl;
};
