#pragma once

#include "base/wide_string.h"
#include "settings/lens_settings.h"
#include "settings/settings_path.h"

// The settings file chosen at start-up (NUL-terminated). Every read and write goes through the
// operations below, value by value, with the Windows profile functions.
extern wchar_t SettingsPath[kSettingsPathCapacity];

void WriteIniString(const wchar_t* section, const wchar_t* key, const wchar_t* text);
void WriteIniInt(const wchar_t* section, const wchar_t* key, int value);
void WriteIniFloat(const wchar_t* section, const wchar_t* key, float value);
WideString ReadIniString(const wchar_t* section, const wchar_t* key);
int ReadIniInt(const wchar_t* section, const wchar_t* key, int currentValue);
float ReadIniFloat(const wchar_t* section, const wchar_t* key, float currentValue);

// The same on section "Program".
int ReadProgramInt(const wchar_t* key, int currentValue);
void WriteProgramInt(const wchar_t* key, int value);
float ReadProgramFloat(const wchar_t* key, float currentValue);
WideString ReadProgramString(const wchar_t* key);
void WriteProgramString(const wchar_t* key, const wchar_t* text);

// The lens settings of the current profile: read at the main window's creation, saved on every
// change. Loading reads each key with the value in memory as its current value.
LensSettings LoadProfileSettings(const LensSettings& inMemory);
void SaveProfileSettings(const LensSettings& settings);
