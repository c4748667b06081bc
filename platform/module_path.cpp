#include "platform/module_path.h"

WideString ModuleFileName(HMODULE module) {
    // A path that does not fit comes back cut short; try again with more room rather than use it.
    for (DWORD capacity = 520; capacity <= 32768; capacity *= 2) {
        WideString path;
        wchar_t* buffer = path.OpenBuffer(static_cast<int32_t>(capacity));
        if (!buffer) return WideString();
        DWORD length = GetModuleFileNameW(module, buffer, capacity);
        if (length == 0) {
            path.CloseBuffer(0);
            return WideString();
        }
        if (length < capacity) {
            path.CloseBuffer(static_cast<int32_t>(length));
            return path;
        }
        path.CloseBuffer(0);
    }
    return WideString();
}
