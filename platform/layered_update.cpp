#include "platform/layered_update.h"

#include "platform/system_library.h"

namespace {

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

HMODULE g_user32 = nullptr;  // kept once loaded; a failed load is tried again at the next call

}  // namespace

BOOL UpdateLayered(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                   BLENDFUNCTION* blend, DWORD flags) {
    if (!g_user32) g_user32 = LoadSystemLibrary(L"USER32.DLL");
    if (!g_user32) return FALSE;
    const auto update = reinterpret_cast<UpdateLayeredWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(g_user32, "UpdateLayeredWindow")));
    if (!update) return FALSE;
    return update(window, screen, position, size, source, sourcePoint, key, blend, flags);
}
