#include "settings/settings_path_win.h"

#include <shlobj.h>

#include "platform/module_path.h"
#include "platform/shell_library.h"
#include "platform/win.h"
#include "settings/ini_file_win.h"
#include "settings/ini_names.h"
#include "settings/settings_path.h"
#include "settings/settings_store.h"
#include "settings/value_forms.h"

namespace {

WideString g_programFolder;

// The final write of the test key is still to come (FinishSettingsFile).
bool g_finalWriteDue = false;

// Only a path that fits whole is taken: a shortened one would name some other file.
bool SetSettingsPath(const WideString& path) {
    if (path.Length() >= kSettingsPathCapacity) return false;
    lstrcpynW(SettingsPath, path, kSettingsPathCapacity);
    return true;
}

WideString TempFolder() {
    WideString temp;
    wchar_t* buffer = temp.OpenBuffer(kSettingsPathCapacity);
    if (!buffer) return temp;
    DWORD length = GetTempPathW(kSettingsPathCapacity, buffer);
    temp.CloseBuffer(length > 0 && length < static_cast<DWORD>(kSettingsPathCapacity) ? static_cast<int32_t>(length)
                                                                                      : 0);
    return temp;
}

WideString AppDataRoot() {
    wchar_t buffer[kSettingsPathCapacity] = {};
    ShellSpecialFolderPath(buffer, CSIDL_APPDATA);
    return WideString(buffer);
}

// Milliseconds of wall-clock time since this process started, as the command-line test value.
WideString ElapsedSinceStart() {
    FILETIME created{}, exited{}, kernel{}, user{};
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return FormatIniInt(0);
    auto ticks = [](const FILETIME& t) {
        return (static_cast<int64_t>(t.dwHighDateTime) << 32) | static_cast<int64_t>(t.dwLowDateTime);
    };
    int64_t elapsed = (ticks(now) - ticks(created)) / 10000;
    if (elapsed < 0) elapsed = 0;
    if (elapsed > 0x7FFFFFFF) elapsed = 0x7FFFFFFF;
    return FormatIniInt(static_cast<int32_t>(elapsed));
}

WideString LowerFolderText(const WideString& folder) {
    WideString text = FolderComparisonText(folder);
    text.ToLowerInPlace();
    return text;
}

// The command-line file could not be used: say which one, then take the application-data file.
void ReportUnusable(const WideString& candidate) { MessageBoxW(GetActiveWindow(), candidate, L"ini Error", MB_OK); }

void UseAppDataFile() {
    WideString appData = AppDataRoot();
    CreateDirectoryW(AppDataFolder(appData), nullptr);
    if (SetSettingsPath(AppDataFile(appData))) RecoverIniFile(SettingsPath);
}

enum class Choice { kAppData, kTested, kTestedWithFinalValue };

// Steps 3 to 7: which file was chosen, and whether its write test has just left the final value in it.
Choice ChooseTestedFile(const WideString& programFolder, const WideString& ini, const WideString& iniPath) {
    if (RunsInside(LowerFolderText(programFolder), LowerFolderText(TempFolder()))) return Choice::kAppData;

    WideString candidate = CommandLineCandidate(programFolder, ini, iniPath);
    if (!candidate.IsEmpty()) {
        const bool fits = SetSettingsPath(candidate);
        if (fits) RecoverIniFile(SettingsPath);
        if (fits && PassesWriteTest(SettingsPath, ElapsedSinceStart())) return Choice::kTested;
        ReportUnusable(candidate);
        return Choice::kAppData;
    }

    // A file beside the program is used only when it is already there; it is never created.
    RecoverIniFile(SettingsPath);
    if (PathKind(SettingsPath) == 1 && PassesWriteTest(SettingsPath, kFinalTestValue))
        return Choice::kTestedWithFinalValue;
    return Choice::kAppData;
}

}  // namespace

WideString ProgramFolder() {
    if (g_programFolder.IsEmpty()) {
        WideString path = ModuleFileName(nullptr);
        int32_t slash = path.LastIndexOf(L'\\');
        if (slash >= 0) g_programFolder = path.Prefix(slash);
    }
    return g_programFolder;
}

int PathKind(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? 0 : -1;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

bool PassesWriteTest(const wchar_t* file, const wchar_t* value) {
    const IniFileValue test{kKeyWriteTest, value};
    // A file that does not read the value back is not written at all.
    WriteIniFileValues(file, kProgramSection, &test, 1, true);
    wchar_t read[112] = {};
    DWORD length = GetPrivateProfileStringW(kProgramSection, kKeyWriteTest, L"", read, 112, file);
    return WideString(read, static_cast<int32_t>(length)) == value;
}

void ChooseSettingsFile(const WideString& ini, const WideString& iniPath) {
    WideString programFolder = ProgramFolder();
    SetSettingsPath(ProgramFolderFile(programFolder));
    switch (ChooseTestedFile(programFolder, ini, iniPath)) {
        case Choice::kAppData:
            // The file may not be there yet: the test key is its first line, before any setting.
            UseAppDataFile();
            g_finalWriteDue = true;
            FinishSettingsFile();
            break;
        case Choice::kTested: g_finalWriteDue = true; break;
        // The file holds the final value already.
        case Choice::kTestedWithFinalValue: g_finalWriteDue = false; break;
    }
}

void FinishSettingsFile() {
    if (!g_finalWriteDue) return;
    g_finalWriteDue = false;
    const IniFileValue test{kKeyWriteTest, kFinalTestValue};
    WriteIniFileValues(SettingsPath, kProgramSection, &test, 1);
}

void LocateSettingsFile(const WideString& ini, const WideString& iniPath) {
    ChooseSettingsFile(ini, iniPath);
    FinishSettingsFile();
}
