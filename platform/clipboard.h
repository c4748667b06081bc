#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

// Movable global memory, as the clipboard takes it.
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static void Close(HGLOBAL memory) { GlobalFree(memory); }
};
using UniqueGlobalMemory = UniqueHandle<GlobalMemoryTraits>;

// OpenClipboard / CloseClipboard.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (m_open) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// Puts the data on the open clipboard. The system owns the handle only once the call succeeds:
// then the owner lets go of it; when it fails the owner keeps it and releases it as usual.
template <typename Traits>
bool SetClipboardHandle(UINT format, UniqueHandle<Traits>& data) {
    if (!data || !SetClipboardData(format, data.get())) return false;
    data.release();
    return true;
}
