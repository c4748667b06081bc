#pragma once

// A move-only owner of one handle, released by its Traits: one alias per release function.
// Traits gives the handle type and a static Close(handle). Null is no handle; Traits may name a
// second value that means none (a static Invalid()), which the owner then keeps as null.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : m_handle(Owned(handle)) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.m_handle);
            other.m_handle = nullptr;
        }
        return *this;
    }

    Handle get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }
    // Gives the handle up to a new owner.
    Handle release() noexcept {
        Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void reset(Handle handle = nullptr) noexcept {
        if (m_handle) Traits::Close(m_handle);
        m_handle = Owned(handle);
    }

private:
    static Handle Owned(Handle handle) noexcept {
        if constexpr (requires { Traits::Invalid(); }) {
            if (handle == Traits::Invalid()) return nullptr;
        }
        return handle;
    }

    Handle m_handle = nullptr;
};
