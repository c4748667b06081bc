#include "platform/dwm.h"

#include "platform/system_library.h"

namespace {

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);

constexpr DWORD kDwmUseImmersiveDarkMode = 20;

}  // namespace

const DwmApi& Dwm() {
    static const DwmApi api = [] {
        DwmApi a;
        a.isCompositionEnabled =
            ResolveFunction<DwmIsCompositionEnabledFn>(GetModuleHandleW(L"dwmapi.dll"), "DwmIsCompositionEnabled");
        return a;
    }();
    return api;
}

bool SetDwmDarkTitleBar(HWND window, bool dark) {
    HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");
    const auto set = ResolveFunction<DwmSetWindowAttributeFn>(dwm, "DwmSetWindowAttribute");
    bool done = false;
    if (set) {
        BOOL value = dark ? TRUE : FALSE;
        done = SUCCEEDED(set(window, kDwmUseImmersiveDarkMode, &value, sizeof(value)));
    }
    if (dwm) FreeLibrary(dwm);
    return done;
}
