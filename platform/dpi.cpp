#include "platform/dpi.h"

#include "platform/system_library.h"

namespace {

// The DPI functions of user32, each looked up once for the process; null where the system is older.
struct DpiFunctions {
    using SetProcessDpiAwareFn = BOOL(WINAPI*)();
    using IsProcessDpiAwareFn = BOOL(WINAPI*)();
    using GetThreadContextFn = HANDLE(WINAPI*)();
    using GetAwarenessFn = int(WINAPI*)(HANDLE);
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

    SetProcessDpiAwareFn setProcessAware = nullptr;
    IsProcessDpiAwareFn isProcessAware = nullptr;
    GetThreadContextFn threadContext = nullptr;
    GetAwarenessFn awarenessOf = nullptr;
    GetDpiForWindowFn dpiForWindow = nullptr;

    DpiFunctions() {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        setProcessAware = ResolveFunction<SetProcessDpiAwareFn>(user32, "SetProcessDPIAware");
        isProcessAware = ResolveFunction<IsProcessDpiAwareFn>(user32, "IsProcessDPIAware");
        threadContext = ResolveFunction<GetThreadContextFn>(user32, "GetThreadDpiAwarenessContext");
        awarenessOf = ResolveFunction<GetAwarenessFn>(user32, "GetAwarenessFromDpiAwarenessContext");
        dpiForWindow = ResolveFunction<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    }
};

const DpiFunctions& Functions() {
    static const DpiFunctions functions;
    return functions;
}

// DPI_AWARENESS_UNAWARE; DPI_AWARENESS_INVALID is -1.
constexpr int kAwarenessUnaware = 0;

// 1 when the process is DPI-aware, 0 when it is not, -1 when the system cannot tell: the awareness
// of the calling thread where the system has it (Windows 10 1607 and later), else IsProcessDPIAware.
int DpiAwareness() {
    const DpiFunctions& f = Functions();
    if (f.threadContext && f.awarenessOf) {
        const int awareness = f.awarenessOf(f.threadContext());
        if (awareness >= kAwarenessUnaware) return awareness == kAwarenessUnaware ? 0 : 1;
    }
    if (f.isProcessAware) return f.isProcessAware() ? 1 : 0;
    return -1;
}

}  // namespace

BOOL EnableDpiAwareness() {
    if (DpiAwareness() == 1) return TRUE;
    const DpiFunctions& f = Functions();
    const BOOL set = f.setProcessAware ? f.setProcessAware() : FALSE;
    const int aware = DpiAwareness();
    return aware < 0 ? set : aware;
}

int WindowDpi(HWND window) {
    const DpiFunctions& f = Functions();
    const UINT dpi = f.dpiForWindow && window ? f.dpiForWindow(window) : 0;
    return dpi ? static_cast<int>(dpi) : 96;
}
