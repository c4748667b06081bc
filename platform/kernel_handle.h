#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

struct KernelHandleTraits {
    using Handle = HANDLE;
    static void Close(HANDLE handle) noexcept { CloseHandle(handle); }
};

// A kernel object (process, mutex, event), closed with CloseHandle; never INVALID_HANDLE_VALUE.
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
