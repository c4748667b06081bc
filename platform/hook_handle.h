#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

struct HookTraits {
    using Handle = HHOOK;
    static void Close(HHOOK hook) noexcept { UnhookWindowsHookEx(hook); }
};

// A Windows hook, unhooked on reset and on destruction.
using UniqueHook = UniqueHandle<HookTraits>;
