#pragma once

#include "platform/win.h"

// The copy of the program that runs already, as the single-instance rule knows it: the mutex
// "Optivane" exists, and its hidden main window is a top-level window of the class "Optivane".
// Asks every such window of another process to end as its Exit command does (command 105: the
// settings are saved, the tray icon goes, the process ends with 0) and waits up to `timeoutMs` for
// those processes to end. True when a copy was running and every one asked has ended.
bool EndRunningCopy(DWORD timeoutMs);

// How long "-exit" and the installer wait for the running copy to end.
constexpr DWORD kEndRunningCopyWaitMs = 5000;
