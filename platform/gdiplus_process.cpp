#include "platform/gdiplus_process.h"

// Constructed in this order before the program's start-up code; destroyed in reverse order.
GdiPlusLibrary g_exportLibrary;
GdiPlusLibrary g_overlayLibrary;

bool GdiPlusStartedForProcess() { return g_exportLibrary.Started() || g_overlayLibrary.Started(); }
