#pragma once

#include "base/wide_string.h"
#include "platform/win.h"

// Process-wide values of start-up and the main window, one copy each.
extern HINSTANCE g_instance;
extern wchar_t g_className[256];  // string 103, "Optivane"
extern wchar_t g_mainTitle[256];  // "Optivane 5.88.1" once the class is registered
extern HWND g_mainWindow;
extern const UINT InstanceMessage;    // registered under the program's name before WinMain runs
extern int BackgroundStart;           // "-bg" was given
extern WideString g_iniOverride;      // "ini=" from the command line
extern WideString g_iniPathOverride;  // "ini_path=" from the command line
extern int g_autostart;               // the autostart entry exists

constexpr int kSecondInstanceExitCode = 45054;  // 0xAFFE
