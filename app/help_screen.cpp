#include "app/help_screen.h"

// The help screen is not drawn yet.
void PaintHelp(HDC, HWND) {}
