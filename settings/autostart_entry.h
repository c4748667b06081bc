#pragma once

#include "base/wide_string.h"

// The per-user Run key that starts the program at logon.
inline constexpr const wchar_t* kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// What the Run value holds: the quoted program path and " -bg", so that a logon start shows
// only the tray icon. The whole path always goes in, however long.
WideString AutostartCommand(const WideString& programPath);
