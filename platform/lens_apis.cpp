#include "platform/lens_apis.h"

LensApis g_lensApis;

namespace {

template <typename Fn>
void Resolve(HMODULE module, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A system library from the program's folder and the system folders, never from the current
// folder, where anyone could place a file of that name.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Systems without the search flags: the system folder by full path.
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenW(name) >= MAX_PATH) return nullptr;
    lstrcatW(path, L"\\");
    lstrcatW(path, name);
    return LoadLibraryW(path);
}

}  // namespace

void LoadLensApis() {
    LensApis& a = g_lensApis;
    if (!a.magnification) a.magnification = LoadSystemLibrary(L"Magnification.dll");
    if (a.magnification && !a.magSetWindowTransform) {
        Resolve(a.magnification, "MagSetWindowTransform", a.magSetWindowTransform);
        Resolve(a.magnification, "MagInitialize", a.magInitialize);
        Resolve(a.magnification, "MagUninitialize", a.magUninitialize);
        Resolve(a.magnification, "MagSetWindowSource", a.magSetWindowSource);
    }
    if (!a.user32) a.user32 = GetModuleHandleW(L"USER32.DLL");
    if (a.user32 && !a.setLayeredWindowAttributes) {
        Resolve(a.user32, "SetLayeredWindowAttributes", a.setLayeredWindowAttributes);
        Resolve(a.user32, "UpdateLayeredWindow", a.updateLayeredWindow);
    }
    if (!a.dwmapi) a.dwmapi = GetModuleHandleW(L"dwmapi.dll");
    if (!a.dwmapi) return;
    if (!a.dwmIsCompositionEnabled) Resolve(a.dwmapi, "DwmIsCompositionEnabled", a.dwmIsCompositionEnabled);
}

bool LoadFilterListApi() {
    LensApis& a = g_lensApis;
    // Looked for once: a missing library is not searched for again at every refresh.
    if (!a.magSetWindowFilterList && !a.filterLookedUp) {
        a.filterLookedUp = true;
        if (!a.filterModule) a.filterModule = LoadSystemLibrary(L"Magnification.dll");
        if (a.filterModule) Resolve(a.filterModule, "MagSetWindowFilterList", a.magSetWindowFilterList);
    }
    return a.magSetWindowFilterList != nullptr;
}

bool ScreenCopyShowsLayeredWindows() {
    static const bool wine = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}
