#pragma once

#include "base/wide_string.h"

// The path rules of the settings-file choice that need no file system.

// The capacity of SettingsPath, terminator included.
constexpr int kSettingsPathCapacity = 1024;

// Every pair of backslashes becomes one, in one left-to-right pass ("\\\" gives "\\"), except a
// leading pair: a folder on a network share ("\\server\share") must keep naming the share.
WideString CollapseBackslashes(const WideString& path);

// True when the text after the last "." is "ini" in any letter case.
bool HasIniExtension(const WideString& path);

// The file named on the command line, or empty when there is none. "ini" (4 code units or more)
// is taken relative to the program folder; otherwise "ini_path" (4 or more) as it stands.
// ".ini" is appended unless the name already ends so.
WideString CommandLineCandidate(const WideString& programFolder, const WideString& ini, const WideString& iniPath);

// A folder as the temporary-folder test compares it: with a trailing backslash and every pair of
// backslashes made one (the caller then lower-cases it with the system's rules).
WideString FolderComparisonText(const WideString& folder);

// The program runs from inside the temporary folder: the folder text starts with the temp text.
bool RunsInside(const WideString& programFolderText, const WideString& tempFolderText);

// The settings file beside the program, and the one in the application-data folder.
WideString ProgramFolderFile(const WideString& programFolder);
WideString AppDataFolder(const WideString& appData);
WideString AppDataFile(const WideString& appData);
