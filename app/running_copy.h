#pragma once

#include <string>
#include <vector>

#include "platform/win.h"

// The copy of the program that runs already, as the single-instance rule knows it: the mutex
// "Optivane" exists, and its hidden main window is a top-level window of the class "Optivane".
// Asks every such window of another process to end as its Exit command does (command 105: the
// settings are saved, the tray icon goes, the process ends with 0) and waits up to `timeoutMs` for
// those processes to end. True when a copy was running and every one asked has ended.
bool EndRunningCopy(DWORD timeoutMs);

// The same for the copies started from one of `programs` (full paths of program files, compared as
// Windows compares paths: without regard to case, short and long names alike); a copy started from
// any other file is left running. The installer ends its own installed copy this way.
bool EndRunningCopyOf(const std::vector<std::wstring>& programs, DWORD timeoutMs);

// Whether two full paths name the same file (both as they exist, or as written when they do not).
bool SameProgramFile(const std::wstring& a, const std::wstring& b);

// How long "-exit" and the installer wait for the running copy to end.
constexpr DWORD kEndRunningCopyWaitMs = 5000;
