#include "platform/layered_window.h"

#include "platform/system_library.h"

const LayeredWindowApi& LayeredWindows() {
    static const LayeredWindowApi api = [] {
        LayeredWindowApi a;
        HMODULE user32 = GetModuleHandleW(L"USER32.DLL");
        a.setAttributes = ResolveFunction<SetLayeredWindowAttributesFn>(user32, "SetLayeredWindowAttributes");
        a.update = ResolveFunction<UpdateLayeredWindowFn>(user32, "UpdateLayeredWindow");
        return a;
    }();
    return api;
}
