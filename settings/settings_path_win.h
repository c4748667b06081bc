#pragma once

#include "base/wide_string.h"

// Chooses the settings file into SettingsPath, once at start-up, before any setting is read:
// a file named on the command line (the values of "ini" and "ini_path"), else an existing file beside the
// program, else the one in the user's application-data folder. The first two must pass the
// write test; a command-line file that does not is named in the "ini Error" box.
void LocateSettingsFile(const WideString& ini, const WideString& iniPath);

// LocateSettingsFile in two steps, for a start-up that creates its main window in between: the
// choice, and the final write of "TestIni" = "eeee". The application-data file gets it at once
// (it may be new, and the key is its first line). A file whose write test has just passed keeps
// the final write for FinishSettingsFile; one whose test left "eeee" itself is not written again.
// FinishSettingsFile writes once; later calls do nothing.
void ChooseSettingsFile(const WideString& ini, const WideString& iniPath);
void FinishSettingsFile();

// The folder of the running program, without a trailing backslash.
WideString ProgramFolder();

// 1 an existing file, 2 an existing folder, 0 nothing there, -1 the system could not tell.
int PathKind(const wchar_t* path);

// Writes "TestIni" = value into section "Program" of the file and reads it back; true when the
// text read is the value exactly.
bool PassesWriteTest(const wchar_t* file, const wchar_t* value);
