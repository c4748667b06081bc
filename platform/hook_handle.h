#pragma once

#include "platform/win.h"

// Owns one Windows hook: unhooked on Reset and on destruction. Move-only.
class UniqueHook {
public:
    UniqueHook() noexcept = default;
    explicit UniqueHook(HHOOK hook) noexcept : m_hook(hook) {}
    ~UniqueHook() { Reset(); }
    UniqueHook(const UniqueHook&) = delete;
    UniqueHook& operator=(const UniqueHook&) = delete;
    UniqueHook(UniqueHook&& other) noexcept : m_hook(other.m_hook) { other.m_hook = nullptr; }
    UniqueHook& operator=(UniqueHook&& other) noexcept {
        if (this != &other) {
            Reset();
            m_hook = other.m_hook;
            other.m_hook = nullptr;
        }
        return *this;
    }

    HHOOK Get() const noexcept { return m_hook; }
    explicit operator bool() const noexcept { return m_hook != nullptr; }
    void Reset(HHOOK hook = nullptr) noexcept {
        if (m_hook) UnhookWindowsHookEx(m_hook);
        m_hook = hook;
    }

private:
    HHOOK m_hook = nullptr;
};
