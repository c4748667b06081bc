#pragma once

#include "platform/win.h"

ATOM RegisterMainWindowClass(HINSTANCE instance);

enum class InstanceResult { Failed, Running, SecondInstance };

// Lets only one copy run. A second copy notifies the running one and creates nothing.
InstanceResult CheckSingleInstance();
// Creates the hidden main window and installs the keyboard hook; 1 when the window exists.
int InitInstance(HINSTANCE instance);
BOOL CALLBACK FindRunningInstance(HWND window, LPARAM slot) noexcept;

int RunStartup(HINSTANCE instance, const wchar_t* commandLine);
