#include "platform/touch_input.h"

#include "platform/system_library.h"

namespace {

using RegisterTouchWindowFn = BOOL(WINAPI*)(HWND, ULONG);

}  // namespace

bool RegisterForTouch(HWND window, ULONG flags) {
    static const RegisterTouchWindowFn registerTouch =
        ResolveFunction<RegisterTouchWindowFn>(LoadSystemLibrary(L"user32.dll"), "RegisterTouchWindow");
    return registerTouch && registerTouch(window, flags) != FALSE;
}
