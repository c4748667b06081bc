#include "settings/settings_store.h"

#include <iterator>

#include "platform/win.h"
#include "settings/ini_file_win.h"
#include "settings/ini_names.h"
#include "settings/profile.h"
#include "settings/profile_win.h"
#include "settings/value_forms.h"

wchar_t SettingsPath[kSettingsPathCapacity] = {};

namespace {

constexpr DWORD kValueCapacity = 1024;

}  // namespace

void WriteIniString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
    // A failed write (read-only file, missing folder, full disk) is not reported: the value stays in
    // memory and the file as it was.
    const IniFileValue value{key, text};
    WriteIniFileValues(SettingsPath, section, &value, 1);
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
    // All the keys in one replace of the file.
    constexpr size_t kCount = std::size(kLensSettingKeys);
    WideString texts[kCount];
    IniFileValue values[kCount];
    for (size_t i = 0; i < kCount; ++i) {
        const LensSettingKey& key = kLensSettingKeys[i];
        texts[i] = key.floatField ? FormatIniFloat(settings.*key.floatField) : FormatIniInt(settings.*key.intField);
        values[i] = {key.name, texts[i]};
    }
    WriteIniFileValues(SettingsPath, section, values, kCount);
}
