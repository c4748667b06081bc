#include "platform/lens_apis.h"

LensApis g_lensApis;

namespace {

template <typename Fn>
void Resolve(HMODULE module, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void LoadLensApis() {
    LensApis& a = g_lensApis;
    if (!a.magnification) a.magnification = LoadLibraryW(L"Magnification.dll");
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
    if (!a.magSetWindowFilterList) {
        if (!a.filterModule) a.filterModule = LoadLibraryW(L"Magnification.dll");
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
