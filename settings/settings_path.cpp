/*
 * Builds and compares settings paths purely as text. A command-line name is joined, collapsed and
 * given its extension in that order, while the temporary-folder test needs both folders normalised
 * before their prefixes are compared.
 */
#include "settings/settings_path.h"

#include "base/program_name.h"

namespace {

constexpr int32_t kMinimumOptionLength = 4;

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

WideString CollapseBackslashes(const WideString& path) {
    if (path.IndexOf(L"\\\\") == 0) {
        // The leading pair is cut off before the pass and put back afterwards, so
        // "\\server\\share" becomes "\\server\share".
        WideString rest(path.Chars() + 2);
        rest.ReplaceAll(L"\\\\", L"\\");
        return L"\\\\" + rest;
    }
    WideString result = path;
    result.ReplaceAll(L"\\\\", L"\\");
    return result;
}

bool HasIniExtension(const WideString& path) {
    int32_t dot = path.LastIndexOf(L'.');
    if (dot < 0) return false;
    const wchar_t* extension = path.Chars() + dot + 1;
    const wchar_t* ini = L"ini";
    // The loop stops at the first mismatch, and the terminator is one, so a short ending such as
    // "in" is not read past its end.
    for (int i = 0; i < 3; ++i)
        if (AsciiLower(extension[i]) != ini[i]) return false;
    return extension[3] == 0;
}

WideString CommandLineCandidate(const WideString& programFolder, const WideString& ini, const WideString& iniPath) {
    WideString candidate;
    if (ini.Length() >= kMinimumOptionLength)
        candidate = CollapseBackslashes(programFolder + L"\\" + ini);
    else if (iniPath.Length() >= kMinimumOptionLength)
        candidate = iniPath;
    else
        return candidate;
    // Another extension is kept, not replaced: "my.cfg" becomes "my.cfg.ini".
    if (!HasIniExtension(candidate)) candidate.Append(L".ini");
    return candidate;
}

WideString FolderComparisonText(const WideString& folder) {
    WideString text = folder + L"\\";
    text.ReplaceAll(L"\\\\", L"\\");
    return text;
}

bool RunsInside(const WideString& programFolderText, const WideString& tempFolderText) {
    // Both texts must end in a backslash and share one letter case; the backslash keeps
    // "c:\temp2\" from counting as inside "c:\temp\".
    return programFolderText.IndexOf(tempFolderText) == 0;
}

WideString ProgramFolderFile(const WideString& programFolder) { return programFolder + L"\\" + kProgramName + L".ini"; }

WideString AppDataFolder(const WideString& appData) { return appData + L"\\" + kProgramName; }

WideString AppDataFile(const WideString& appData) { return AppDataFolder(appData) + L"\\" + kProgramName + L".ini"; }
