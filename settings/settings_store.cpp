#include "settings/settings_store.h"

#include "app/app_state.h"
#include "magnifier/lens.h"
#include "platform/win.h"
#include "settings/profile_names.h"
#include "settings/profiles.h"
#include "settings/value_forms.h"

wchar_t SettingsPath[1024] = {};

namespace {

constexpr const wchar_t* kProgramSection = L"Program";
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

void LoadProfileSettings() {
    g_currentProfile = ClampProfile(g_currentProfile);
    WideString section = ProfileSection(g_currentProfile);
    g_lens.m_cx = ReadIniInt(section, L"cx", g_lens.m_cx);
    g_lens.m_cy = ReadIniInt(section, L"cy", g_lens.m_cy);
    g_lens.m_zoom = ReadIniFloat(section, L"zoom", g_lens.m_zoom);
    g_lens.m_mode = ReadIniInt(section, L"zoom_mode", g_lens.m_mode);
    g_lens.m_fullScreen = ReadIniInt(section, L"full_screen", g_lens.m_fullScreen);
    g_lens.m_border = ReadIniInt(section, L"window_border", g_lens.m_border);
    g_closeByClick = ReadIniInt(section, L"close_by_mouse_down", g_closeByClick);
    g_escSetting = ReadIniInt(section, L"always_hide_by_esc", g_escSetting);
}

void SaveProfileSettings() {
    g_currentProfile = ClampProfile(g_currentProfile);
    WideString section = ProfileSection(g_currentProfile);
    WriteIniInt(section, L"cx", g_lens.m_cx);
    WriteIniInt(section, L"cy", g_lens.m_cy);
    WriteIniFloat(section, L"zoom", g_lens.m_zoom);
    WriteIniInt(section, L"zoom_mode", g_lens.m_mode);
    WriteIniInt(section, L"full_screen", g_lens.m_fullScreen);
    WriteIniInt(section, L"window_border", g_lens.m_border);
    WriteIniInt(section, L"close_by_mouse_down", g_closeByClick);
    WriteIniInt(section, L"always_hide_by_esc", g_escSetting);
}
