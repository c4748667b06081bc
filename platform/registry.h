#pragma once

#include "platform/win.h"

// An open registry key, closed with RegCloseKey; move-only.
class UniqueRegKey {
public:
    UniqueRegKey() = default;
    explicit UniqueRegKey(HKEY key) noexcept : m_key(key) {}
    ~UniqueRegKey() { Reset(); }
    UniqueRegKey(const UniqueRegKey&) = delete;
    UniqueRegKey& operator=(const UniqueRegKey&) = delete;
    UniqueRegKey(UniqueRegKey&& other) noexcept : m_key(other.m_key) { other.m_key = nullptr; }
    UniqueRegKey& operator=(UniqueRegKey&& other) noexcept {
        if (this != &other) {
            Reset();
            m_key = other.m_key;
            other.m_key = nullptr;
        }
        return *this;
    }

    HKEY Get() const noexcept { return m_key; }
    explicit operator bool() const noexcept { return m_key != nullptr; }
    void Reset() noexcept {
        if (m_key) RegCloseKey(m_key);
        m_key = nullptr;
    }

    // Opens a subkey with just the rights asked for; an empty key when that fails.
    static UniqueRegKey Open(HKEY root, const wchar_t* subKey, REGSAM access) noexcept {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, subKey, 0, access, &key) != ERROR_SUCCESS) return UniqueRegKey();
        return UniqueRegKey(key);
    }

private:
    HKEY m_key = nullptr;
};
