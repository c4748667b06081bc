#include "platform/dwm.h"

#include "platform/system_library.h"

const DwmApi& Dwm() {
    static const DwmApi api = [] {
        DwmApi a;
        a.isCompositionEnabled =
            ResolveFunction<DwmIsCompositionEnabledFn>(GetModuleHandleW(L"dwmapi.dll"), "DwmIsCompositionEnabled");
        return a;
    }();
    return api;
}
