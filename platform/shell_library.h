#pragma once

#include "base/wide_string.h"
#include "platform/win.h"
// After windows.h, which they need.
#include <commdlg.h>
#include <shellapi.h>

// The shell's and the common dialogs' functions that the program uses, looked up at their first
// call. Their libraries bring a dozen others with them; loaded at start, they would all be set up
// before the first window. Each returns what the system function returns, and 0 (FALSE, null) when
// the library or the function is missing.
BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAW* data);
UINT_PTR ShellAppBarMessage(DWORD message, APPBARDATA* data);
HINSTANCE ShellOpen(const wchar_t* file);                // ShellExecuteW(nullptr, "open", file, none, none, SW_SHOW)
BOOL ShellSpecialFolderPath(wchar_t* path, int folder);  // SHGetSpecialFolderPathW(nullptr, ..., FALSE)
// The user's Pictures folder (FOLDERID_Pictures, SHGetKnownFolderPath of Windows Vista and later);
// false where the system has none or does not know it.
bool ShellPicturesFolder(WideString& path);
BOOL OpenFileDialog(OPENFILENAMEW* dialog);  // GetOpenFileNameW
BOOL SaveFileDialog(OPENFILENAMEW* dialog);  // GetSaveFileNameW
