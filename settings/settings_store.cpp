#include "settings/settings_store.h"

#include "platform/win.h"
#include "settings/ini_names.h"
#include "settings/profile_names.h"
#include "settings/profiles.h"
#include "settings/value_forms.h"

wchar_t SettingsPath[1024] = {};

namespace {

constexpr DWORD kValueCapacity = 1024;

}  // namespace

void WriteIniString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
    // A failed write (read-only file, missing folder) is not reported: the value stays in memory.
    WritePrivateProfileStringW(section, key, text, SettingsPath);
}

void WriteIniInt(const wchar_t* section, const wchar_t* key, int value) {
    WriteIniString(section, key, FormatIniInt(value));
}

void WriteIniFloat(const wchar_t* section, const wchar_t* key, float value) {
    WriteIniString(section, key, FormatIniFloat(value));
}

WideString ReadIniString(const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[kValueCapacity] = {};
    DWORD length = GetPrivateProfileStringW(section, key, L"", buffer, kValueCapacity, SettingsPath);
    return WideString(buffer, static_cast<int32_t>(length));
}

int ReadIniInt(const wchar_t* section, const wchar_t* key, int currentValue) {
    WideString text = ReadIniString(section, key);
    return text.IsEmpty() ? currentValue : ParseIniInt(text);
}

float ReadIniFloat(const wchar_t* section, const wchar_t* key, float currentValue) {
    WideString text = ReadIniString(section, key);
    return text.IsEmpty() ? currentValue : DecimalToFloat(ParseDecimal(text));
}

int ReadProgramInt(const wchar_t* key, int currentValue) { return ReadIniInt(kProgramSection, key, currentValue); }

void WriteProgramInt(const wchar_t* key, int value) { WriteIniInt(kProgramSection, key, value); }

float ReadProgramFloat(const wchar_t* key, float currentValue) {
    return ReadIniFloat(kProgramSection, key, currentValue);
}

WideString ReadProgramString(const wchar_t* key) { return ReadIniString(kProgramSection, key); }

void WriteProgramString(const wchar_t* key, const wchar_t* text) { WriteIniString(kProgramSection, key, text); }

LensSettings LoadProfileSettings(const LensSettings& inMemory) {
    g_currentProfile = ClampProfile(g_currentProfile);
    const WideString section = ProfileSection(g_currentProfile);
    LensSettings settings = inMemory;
    for (const LensSettingKey& key : kLensSettingKeys) {
        if (key.floatField)
            settings.*key.floatField = ReadIniFloat(section, key.name, settings.*key.floatField);
        else
            settings.*key.intField = ReadIniInt(section, key.name, settings.*key.intField);
    }
    return WithKnownValues(settings);
}

void SaveProfileSettings(const LensSettings& settings) {
    g_currentProfile = ClampProfile(g_currentProfile);
    const WideString section = ProfileSection(g_currentProfile);
    for (const LensSettingKey& key : kLensSettingKeys) {
        if (key.floatField)
            WriteIniFloat(section, key.name, settings.*key.floatField);
        else
            WriteIniInt(section, key.name, settings.*key.intField);
    }
}
