#pragma once

#include "platform/win.h"

// The per-user Run value named valueName, which starts the program at logon with "-bg".

// At start-up: 1 when the value is there (a value naming another program path, e.g. an older
// location, is rewritten to this one), 0 when it is absent or holds more than 1024 bytes.
int ProbeAutostart(const wchar_t* valueName);
// The same under another key (the tests use keys of their own).
int ProbeAutostartIn(HKEY root, const wchar_t* subKey, const wchar_t* valueName);
// Writes the value for the given module's file, creating the Run key where a profile lacks it;
// true when the value was set.
int EnableAutostart(HMODULE module, const wchar_t* valueName);
// The same under another key (the tests use keys of their own).
int EnableAutostartIn(HKEY root, const wchar_t* subKey, HMODULE module, const wchar_t* valueName);
// Removes the value; true when it was removed.
int DisableAutostart(const wchar_t* valueName);
