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
using KnownFolderPathFn = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, wchar_t**);
using TaskMemFreeFn = void(WINAPI*)(void*);

// FOLDERID_Pictures, {33E28130-4E1E-4676-835A-98395C3BC3BB}.
constexpr GUID kPicturesFolder = {0x33e28130, 0x4e1e, 0x4676, {0x83, 0x5a, 0x98, 0x39, 0x5c, 0x3b, 0xc3, 0xbb}};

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

bool ShellPicturesFolder(WideString& path) {
    static const auto known = ResolveFunction<KnownFolderPathFn>(Shell(), "SHGetKnownFolderPath");
    // The path's memory is the shell's task allocator's; shell32 has loaded ole32 by then.
    static const auto release = ResolveFunction<TaskMemFreeFn>(LoadSystemLibrary(L"ole32.dll"), "CoTaskMemFree");
    if (!known || !release) return false;
    wchar_t* found = nullptr;
    const bool ok = SUCCEEDED(known(kPicturesFolder, 0, nullptr, &found)) && found && found[0];
    if (ok) path = WideString(found);
    release(found);
    return ok;
}
