#include "settings/settings_store.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/win.h"
#include "settings/ini_file_win.h"
#include "settings/ini_names.h"
#include "settings/profile.h"
#include "settings/profile_win.h"
#include "settings/value_forms.h"

wchar_t SettingsPath[kSettingsPathCapacity] = {};

namespace {

constexpr DWORD kValueCapacity = 1024;

// What the program knows of its settings file, to make it whole again when it has gone while the
// program runs (its folder removed and made again, say): the file that was written last, the lens
// settings loaded or saved last, and the program-wide keys read or written.
std::wstring g_writtenFile;
bool g_lensKnown = false;
LensSettings g_lens;
int g_lensProfile = 0;

struct KnownKey {
    const wchar_t* key;
    std::wstring value;
    bool known;
};
KnownKey g_programKeys[] = {{kKeyProfile, {}, false}, {kKeyLanguage, {}, false}, {kKeyHotkey, {}, false}};

void Remember(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (lstrcmpiW(section, kProgramSection) != 0) return;
    for (KnownKey& known : g_programKeys)
        if (lstrcmpiW(known.key, key) == 0) {
            known.value = value;
            known.known = true;
        }
}

void LensValues(const LensSettings& settings, WideString (&texts)[std::size(kLensSettingKeys)],
                IniFileValue (&values)[std::size(kLensSettingKeys)]) {
    for (size_t i = 0; i < std::size(kLensSettingKeys); ++i) {
        const LensSettingKey& key = kLensSettingKeys[i];
        texts[i] = key.floatField ? FormatIniFloat(settings.*key.floatField) : FormatIniInt(settings.*key.intField);
        values[i] = {key.name, texts[i]};
    }
}

// A settings file that was there and is gone is made again whole before the next write goes in: its
// test key first, as a new file has it, then the program-wide keys and the lens settings known.
void MakeWholeAgainIfGone() {
    if (g_writtenFile != SettingsPath) return;
    if (GetFileAttributesW(SettingsPath) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND) return;
    std::vector<IniFileValue> program{{kKeyWriteTest, kFinalTestValue}};
    for (const KnownKey& known : g_programKeys)
        if (known.known) program.push_back({known.key, known.value.c_str()});
    WideString texts[std::size(kLensSettingKeys)];
    IniFileValue lens[std::size(kLensSettingKeys)];
    LensValues(g_lens, texts, lens);
    if (g_lensKnown && g_lensProfile == 0) program.insert(program.end(), std::begin(lens), std::end(lens));
    if (!WriteIniFileValues(SettingsPath, kProgramSection, program.data(), program.size())) return;
    if (g_lensKnown && g_lensProfile != 0)
        WriteIniFileValues(SettingsPath, ProfileSection(g_lensProfile), lens, std::size(lens));
}

void WriteValues(const wchar_t* section, const IniFileValue* values, size_t count) {
    MakeWholeAgainIfGone();
    // A failed write (read-only file, missing folder, full disk) is not reported: the value stays in
    // memory and the file as it was.
    if (WriteIniFileValues(SettingsPath, section, values, count)) g_writtenFile = SettingsPath;
}

}  // namespace

void WriteIniString(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
    Remember(section, key, text);
    const IniFileValue value{key, text};
    WriteValues(section, &value, 1);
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
    if (length > 0) Remember(section, key, buffer);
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
    settings = WithKnownValues(settings);
    g_lens = settings;
    g_lensProfile = g_currentProfile;
    g_lensKnown = true;
    return settings;
}

void SaveProfileSettings(const LensSettings& settings) {
    g_currentProfile = ClampProfile(g_currentProfile);
    const WideString section = ProfileSection(g_currentProfile);
    g_lens = settings;
    g_lensProfile = g_currentProfile;
    g_lensKnown = true;
    // All the keys in one replace of the file.
    WideString texts[std::size(kLensSettingKeys)];
    IniFileValue values[std::size(kLensSettingKeys)];
    LensValues(settings, texts, values);
    WriteValues(section, values, std::size(values));
}
