#pragma once

// Reads typed values from a fuzzer's input, front to back; past the end everything reads as 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Left() const { return m_size - m_at; }

    template <typename T>
    T Take() {
        T value{};
        size_t n = sizeof(T) < Left() ? sizeof(T) : Left();
        if (n) std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }

    // A text of UTF-16 code units (two bytes each, little-endian) up to a unit 0 or the end; at
    // most maxUnits units.
    std::wstring TakeText(size_t maxUnits = 4096) {
        std::wstring text;
        while (Left() >= 2 && text.size() < maxUnits) {
            auto unit = static_cast<wchar_t>(m_data[m_at] | m_data[m_at + 1] << 8);
            m_at += 2;
            if (unit == 0) break;
            text += unit;
        }
        return text;
    }

    // The rest of the input as UTF-16 code units.
    std::wstring RestAsText() { return TakeText(static_cast<size_t>(-1)); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Any value taken into [low, high], each value of the range as often.
inline int Between(int32_t value, int low, int high) {
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int>(low + ((static_cast<int64_t>(value) % span) + span) % span);
}

// Stops the fuzzer with a crash report when a property does not hold.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            __builtin_trap(); \
        }                     \
    } while (0)
