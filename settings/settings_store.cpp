#include "settings/settings_store.h"

wchar_t SettingsPath[1024] = {};

// The settings file is not read or written yet: every read keeps the value in memory.
void WriteIniString(const wchar_t*, const wchar_t*, const wchar_t*) {}
void WriteIniInt(const wchar_t*, const wchar_t*, int) {}
void WriteIniFloat(const wchar_t*, const wchar_t*, float) {}
WideString ReadIniString(const wchar_t*, const wchar_t*) { return WideString(); }
int ReadIniInt(const wchar_t*, const wchar_t*, int currentValue) { return currentValue; }
float ReadIniFloat(const wchar_t*, const wchar_t*, float currentValue) { return currentValue; }
int ReadProgramInt(const wchar_t*, int currentValue) { return currentValue; }
void WriteProgramInt(const wchar_t*, int) {}
float ReadProgramFloat(const wchar_t*, float currentValue) { return currentValue; }
WideString ReadProgramString(const wchar_t*) { return WideString(); }
void WriteProgramString(const wchar_t*, const wchar_t*) {}
void LoadProfileSettings() {}
void SaveProfileSettings() {}
