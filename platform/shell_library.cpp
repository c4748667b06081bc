#include "platform/shell_library.h"

#include "platform/system_library.h"

namespace {

HMODULE Shell() {
    static const HMODULE shell = LoadSystemLibrary(L"shell32.dll");
    return shell;
}

HMODULE Dialogs() {
    static const HMODULE dialogs = LoadSystemLibrary(L"comdlg32.dll");
    return dialogs;
}

using NotifyIconFn = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAW*);
using AppBarMessageFn = UINT_PTR(WINAPI*)(DWORD, APPBARDATA*);
using ExecuteFn = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, INT);
using SpecialFolderPathFn = BOOL(WINAPI*)(HWND, wchar_t*, int, BOOL);
using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);

}  // namespace

BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    static const auto notify = ResolveFunction<NotifyIconFn>(Shell(), "Shell_NotifyIconW");
    return notify ? notify(message, data) : FALSE;
}

UINT_PTR ShellAppBarMessage(DWORD message, APPBARDATA* data) {
    static const auto appBar = ResolveFunction<AppBarMessageFn>(Shell(), "SHAppBarMessage");
    return appBar ? appBar(message, data) : 0;
}

HINSTANCE ShellOpen(const wchar_t* file) {
    static const auto execute = ResolveFunction<ExecuteFn>(Shell(), "ShellExecuteW");
    return execute ? execute(nullptr, L"open", file, nullptr, nullptr, SW_SHOW) : nullptr;
}

BOOL ShellSpecialFolderPath(wchar_t* path, int folder) {
    static const auto special = ResolveFunction<SpecialFolderPathFn>(Shell(), "SHGetSpecialFolderPathW");
    return special ? special(nullptr, path, folder, FALSE) : FALSE;
}

BOOL OpenFileDialog(OPENFILENAMEW* dialog) {
    static const auto open = ResolveFunction<FileDialogFn>(Dialogs(), "GetOpenFileNameW");
    return open ? open(dialog) : FALSE;
}

BOOL SaveFileDialog(OPENFILENAMEW* dialog) {
    static const auto save = ResolveFunction<FileDialogFn>(Dialogs(), "GetSaveFileNameW");
    return save ? save(dialog) : FALSE;
}
