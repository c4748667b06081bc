#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

// Owner of a kernel handle closed with CloseHandle (files, processes, mutexes, events). CreateFileW's
// INVALID_HANDLE_VALUE is taken as no handle.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static void Close(HANDLE handle) noexcept { CloseHandle(handle); }
};

class UniqueKernelHandle : public UniqueHandle<KernelHandleTraits> {
public:
    UniqueKernelHandle() noexcept = default;
    explicit UniqueKernelHandle(HANDLE handle) noexcept
        : UniqueHandle<KernelHandleTraits>(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
};
