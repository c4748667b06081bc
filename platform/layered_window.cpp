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

BOOL UpdateLayered(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                   BLENDFUNCTION* blend, DWORD flags) {
    const UpdateLayeredWindowFn update = LayeredWindows().update;
    if (!update) return FALSE;
    return update(window, screen, position, size, source, sourcePoint, key, blend, flags);
}
