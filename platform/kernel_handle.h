#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

// Kernel handles closed with CloseHandle (files, processes, threads, mutexes, events). CreateFileW's
// INVALID_HANDLE_VALUE is no handle, like null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static void Close(HANDLE handle) noexcept { CloseHandle(handle); }
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
