#include "platform/dpi.h"

#include "platform/system_library.h"

BOOL EnableDpiAwareness() {
    using SetProcessDPIAwareFn = BOOL(WINAPI*)();
    static const SetProcessDPIAwareFn setAware =
        ResolveFunction<SetProcessDPIAwareFn>(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware");
    return setAware ? setAware() : FALSE;
}
