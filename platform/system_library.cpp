#include "platform/system_library.h"

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

// Windows 7 has the search flags only with its loader update (KB2533623), which also brings
// SetDefaultDllDirectories: where the function is missing, so are the flags.
bool SearchFlagsAvailable() {
    static const bool available = [] {
        const auto setDefault =
            ResolveFunction<SetDefaultDllDirectoriesFn>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
        return setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }();
    return available;
}

}  // namespace

bool RestrictLibrarySearch() { return SearchFlagsAvailable(); }

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (SearchFlagsAvailable()) {
        HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    }
    // Systems without the search flags: the system folder by full path, and the libraries it
    // brings from its own folder first.
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenW(name) >= MAX_PATH) return nullptr;
    lstrcatW(path, L"\\");
    lstrcatW(path, name);
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
