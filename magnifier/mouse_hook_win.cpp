#include "magnifier/mouse_hook_win.h"

#include "magnifier/mouse_hook.h"
#include "platform/hook_handle.h"
#include "resources/resource.h"

namespace {

UniqueHook g_mouseHook;
HWND g_zoomTarget = nullptr;

// The keys as they are now: a low-level hook runs before any window has seen the event.
bool IsHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

void InstallMouseHook(HWND lens) {
    g_zoomTarget = lens;
    g_mouseHook.reset();
    g_mouseHook.reset(SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, GetModuleHandleW(nullptr), 0));
}

void RemoveMouseHook() { g_mouseHook.reset(); }

bool MouseHookInstalled() { return static_cast<bool>(g_mouseHook); }

LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM event) noexcept {
    // Everything but the wheel goes on before anything else is done.
    if (code != HC_ACTION || message != WM_MOUSEWHEEL) return CallNextHookEx(g_mouseHook.get(), code, message, event);
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(event);
    const auto delta = static_cast<int16_t>(HIWORD(info->mouseData));
    const MouseHookAction action = DecideMouseEvent(static_cast<uint32_t>(message), delta, IsHeld);
    if (action == MouseHookAction::Pass) return CallNextHookEx(g_mouseHook.get(), code, message, event);
    // The step is taken once the hook has returned: a zoom repaints and saves the settings.
    PostMessageW(g_zoomTarget, WM_COMMAND, action == MouseHookAction::ZoomIn ? ID_LENS_ZOOM_IN : ID_LENS_ZOOM_OUT, 0);
    return 1;
}
