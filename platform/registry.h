#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

struct RegKeyTraits {
    using Handle = HKEY;
    static void Close(HKEY key) noexcept { RegCloseKey(key); }
};

// An open registry key, closed with RegCloseKey.
using UniqueRegKey = UniqueHandle<RegKeyTraits>;

// Opens a subkey with just the rights asked for; an empty key when that fails.
inline UniqueRegKey OpenRegKey(HKEY root, const wchar_t* subKey, REGSAM access) noexcept {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, access, &key) != ERROR_SUCCESS) return UniqueRegKey();
    return UniqueRegKey(key);
}
