#pragma once

#include "platform/gdiplus_library.h"

// GDI+ for the whole process: started before the program's own start-up code and shut down at exit,
// in reverse order. The export library holds the picture being exported, the overlay library the
// "water.png" overlay once it has been found.
extern GdiPlusLibrary g_exportLibrary;
extern GdiPlusLibrary g_overlayLibrary;

// Whether GDI+ is started, so that the touch bar can draw with it.
bool GdiPlusStartedForProcess();
