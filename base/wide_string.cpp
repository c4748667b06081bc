#include "base/wide_string.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

struct WideString::Block {
    std::atomic<int32_t> refs;
    int32_t length;
    int32_t capacity;  // code units, without the terminator
    wchar_t text[1];
};

namespace {

// The shared empty value: never freed, its count never reaches zero.
struct EmptyStorage {
    std::atomic<int32_t> refs{1 << 30};
    int32_t length = 0;
    int32_t capacity = 0;
    wchar_t text[1] = {0};
};
EmptyStorage g_empty;

constexpr int32_t kMaxLength = 0x7FFFFFF0 / static_cast<int32_t>(sizeof(wchar_t));

}  // namespace

int32_t WideLength(const wchar_t* text) noexcept {
    if (!text) return 0;
    int32_t n = 0;
    while (text[n]) ++n;
    return n;
}

WideString::Block* WideString::EmptyBlock() noexcept { return reinterpret_cast<Block*>(&g_empty); }

WideString::Block* WideString::Allocate(int32_t capacity) noexcept {
    if (capacity < 0 || capacity > kMaxLength) return nullptr;
    size_t bytes = offsetof(Block, text) + (static_cast<size_t>(capacity) + 1) * sizeof(wchar_t);
    void* memory = std::malloc(bytes);
    if (!memory) return nullptr;
    Block* block = static_cast<Block*>(memory);
    new (&block->refs) std::atomic<int32_t>(1);
    block->length = 0;
    block->capacity = capacity;
    block->text[0] = 0;
    return block;
}

void WideString::Release(Block* block) noexcept {
    if (block == EmptyBlock()) return;
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->refs.~atomic();
        std::free(block);
    }
}

WideString::WideString() noexcept : m_block(EmptyBlock()) {}

WideString::WideString(const wchar_t* text) : m_block(EmptyBlock()) { Assign(text, WideLength(text)); }

WideString::WideString(const wchar_t* text, int32_t length) : m_block(EmptyBlock()) {
    if (text && length > 0) Assign(text, length);
}

WideString::WideString(const WideString& other) noexcept : m_block(other.m_block) {
    if (m_block != EmptyBlock()) m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

WideString::WideString(WideString&& other) noexcept : m_block(other.m_block) { other.m_block = EmptyBlock(); }

WideString::~WideString() { Release(m_block); }

WideString& WideString::operator=(const WideString& other) noexcept {
    if (m_block != other.m_block) {
        if (other.m_block != EmptyBlock()) other.m_block->refs.fetch_add(1, std::memory_order_relaxed);
        Release(m_block);
        m_block = other.m_block;
    }
    return *this;
}

WideString& WideString::operator=(WideString&& other) noexcept {
    if (this != &other) {
        Release(m_block);
        m_block = other.m_block;
        other.m_block = EmptyBlock();
    }
    return *this;
}

WideString& WideString::operator=(const wchar_t* text) {
    Assign(text, WideLength(text));
    return *this;
}

void WideString::Assign(const wchar_t* text, int32_t length) noexcept {
    if (!text || length <= 0) {
        Release(m_block);
        m_block = EmptyBlock();
        return;
    }
    // The text may point into our own storage: build the new block before releasing the old.
    Block* block = Allocate(length);
    if (!block) return;
    std::memcpy(block->text, text, static_cast<size_t>(length) * sizeof(wchar_t));
    block->text[length] = 0;
    block->length = length;
    Release(m_block);
    m_block = block;
}

int32_t WideString::Length() const noexcept { return m_block->length; }

const wchar_t* WideString::Chars() const noexcept { return m_block->text; }

bool WideString::MakeUnique(int32_t minCapacity) noexcept {
    if (minCapacity < m_block->length) minCapacity = m_block->length;
    bool shared = m_block == EmptyBlock() || m_block->refs.load(std::memory_order_acquire) != 1;
    if (!shared && m_block->capacity >= minCapacity) return true;
    int32_t capacity = minCapacity;
    if (!shared && capacity < kMaxLength / 2) {
        int32_t grown = m_block->capacity + m_block->capacity / 2;
        if (grown > capacity) capacity = grown;
    }
    Block* block = Allocate(capacity);
    if (!block) return false;
    std::memcpy(block->text, m_block->text, (static_cast<size_t>(m_block->length) + 1) * sizeof(wchar_t));
    block->length = m_block->length;
    Release(m_block);
    m_block = block;
    return true;
}

void WideString::Append(const WideString& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    WideString keep(other);  // other may be this very value
    Append(keep.Chars());
}

void WideString::Append(const wchar_t* text) {
    int32_t add = WideLength(text);
    if (add == 0) return;
    int32_t length = m_block->length;
    if (add > kMaxLength - length) return;
    if (text >= m_block->text && text <= m_block->text + length) {
        WideString copy(text, add);
        Append(copy.Chars());
        return;
    }
    if (!MakeUnique(length + add)) return;
    std::memcpy(m_block->text + length, text, static_cast<size_t>(add) * sizeof(wchar_t));
    m_block->length = length + add;
    m_block->text[length + add] = 0;
}

int32_t WideString::IndexOf(const wchar_t* sub, int32_t start) const noexcept {
    int32_t length = Length();
    if (start < 0 || start > length) return -1;
    int32_t subLength = WideLength(sub);
    if (subLength == 0) return start;
    const wchar_t* text = Chars();
    for (int32_t i = start; i + subLength <= length; ++i) {
        if (text[i] == sub[0] && std::memcmp(text + i, sub, static_cast<size_t>(subLength) * sizeof(wchar_t)) == 0)
            return i;
    }
    return -1;
}

int32_t WideString::LastIndexOf(wchar_t unit) const noexcept {
    const wchar_t* text = Chars();
    for (int32_t i = Length() - 1; i >= 0; --i)
        if (text[i] == unit) return i;
    return -1;
}

WideString WideString::Prefix(int32_t count) const {
    if (count <= 0) return WideString();
    if (count >= Length()) return *this;
    return WideString(Chars(), count);
}

int32_t WideString::ReplaceAll(const wchar_t* oldText, const wchar_t* newText) {
    int32_t oldLength = WideLength(oldText);
    if (oldLength == 0) return 0;
    int32_t newLength = WideLength(newText);
    int32_t count = 0;
    for (int32_t at = IndexOf(oldText, 0); at >= 0; at = IndexOf(oldText, at + oldLength)) ++count;
    if (count == 0) return 0;
    int64_t resultLength = static_cast<int64_t>(Length()) + static_cast<int64_t>(count) * (newLength - oldLength);
    if (resultLength > kMaxLength) return 0;
    Block* block = Allocate(static_cast<int32_t>(resultLength));
    if (!block) return 0;
    const wchar_t* text = Chars();
    int32_t from = 0;
    int32_t out = 0;
    for (int32_t at = IndexOf(oldText, 0); at >= 0; at = IndexOf(oldText, at + oldLength)) {
        std::memcpy(block->text + out, text + from, static_cast<size_t>(at - from) * sizeof(wchar_t));
        out += at - from;
        if (newLength) std::memcpy(block->text + out, newText, static_cast<size_t>(newLength) * sizeof(wchar_t));
        out += newLength;
        from = at + oldLength;
    }
    std::memcpy(block->text + out, text + from, static_cast<size_t>(Length() - from) * sizeof(wchar_t));
    out += Length() - from;
    block->text[out] = 0;
    block->length = out;
    Release(m_block);
    m_block = block;
    return count;
}

wchar_t* WideString::OpenBuffer(int32_t minCapacity) {
    if (minCapacity < 0) minCapacity = 0;
    // OpenBuffer(0) on the empty value only reads: its shared terminator serves.
    if (minCapacity == 0 && m_block == EmptyBlock()) return m_block->text;
    if (!MakeUnique(minCapacity)) return nullptr;
    return m_block->text;
}

void WideString::CloseBuffer(int32_t newLength) {
    if (m_block == EmptyBlock()) return;
    int32_t capacity = m_block->capacity;
    if (newLength < 0 || newLength > capacity) {
        int32_t n = 0;
        while (n < capacity && m_block->text[n]) ++n;
        newLength = n;
    }
    m_block->length = newLength;
    m_block->text[newLength] = 0;
    if (newLength == 0) {
        Release(m_block);
        m_block = EmptyBlock();
    }
}

bool operator==(const WideString& a, const WideString& b) noexcept {
    if (a.Length() != b.Length()) return false;
    return std::memcmp(a.Chars(), b.Chars(), static_cast<size_t>(a.Length()) * sizeof(wchar_t)) == 0;
}

bool operator==(const WideString& a, const wchar_t* b) noexcept {
    int32_t n = WideLength(b);
    if (a.Length() != n) return false;
    return n == 0 || std::memcmp(a.Chars(), b, static_cast<size_t>(n) * sizeof(wchar_t)) == 0;
}

WideString operator+(const WideString& a, const WideString& b) {
    WideString result(a);
    result.Append(b);
    return result;
}

WideString operator+(const WideString& a, const wchar_t* b) {
    WideString result(a);
    result.Append(b);
    return result;
}

WideString operator+(const wchar_t* a, const WideString& b) {
    WideString result(a);
    result.Append(b);
    return result;
}
