#pragma once

#include <cstdarg>
#include <cstdint>

// The program's one string value: UTF-16 code units (wchar_t on Windows), always NUL-terminated,
// with value semantics. Storage is shared between copies and copied before the first write.
class WideString {
public:
    WideString() noexcept;
    WideString(const wchar_t* text);  // null gives the empty value
    WideString(const wchar_t* text, int32_t length);
    WideString(const WideString& other) noexcept;
    WideString(WideString&& other) noexcept;
    ~WideString();

    WideString& operator=(const WideString& other) noexcept;
    WideString& operator=(WideString&& other) noexcept;
    WideString& operator=(const wchar_t* text);
    WideString& operator=(const char* ansiText);  // from the system ANSI code page

    // 8-bit text in the system ANSI code page (Windows only).
    static WideString FromAnsi(const char* ansiText);

    int32_t Length() const noexcept;
    bool IsEmpty() const noexcept { return Length() == 0; }
    const wchar_t* Chars() const noexcept;
    operator const wchar_t*() const noexcept { return Chars(); }

    void Append(const WideString& other);
    void Append(const wchar_t* text);

    int32_t IndexOf(const wchar_t* sub, int32_t start = 0) const noexcept;
    int32_t LastIndexOf(wchar_t unit) const noexcept;
    WideString Prefix(int32_t count) const;

    // Lower-cases with the system's rules for the user's locale (Windows only).
    void ToLowerInPlace();
    int32_t ReplaceAll(const wchar_t* oldText, const wchar_t* newText);

    // A writable array of at least minCapacity code units plus the terminator, holding the
    // current contents. CloseBuffer(-1) takes the length up to the first NUL.
    wchar_t* OpenBuffer(int32_t minCapacity);
    void CloseBuffer(int32_t newLength);

    // printf-style, with the Windows wide conventions: %s UTF-16, %S 8-bit, "(null)" for null.
    int Format(const wchar_t* format, ...);
    int FormatV(const wchar_t* format, va_list args);

    friend bool operator==(const WideString& a, const WideString& b) noexcept;
    friend bool operator==(const WideString& a, const wchar_t* b) noexcept;

private:
    struct Block;
    Block* m_block;

    static Block* EmptyBlock() noexcept;
    static Block* Allocate(int32_t capacity) noexcept;
    static void Release(Block* block) noexcept;
    bool MakeUnique(int32_t minCapacity) noexcept;  // false when memory ran out
    void Assign(const wchar_t* text, int32_t length) noexcept;
};

WideString operator+(const WideString& a, const WideString& b);
WideString operator+(const WideString& a, const wchar_t* b);
WideString operator+(const wchar_t* a, const WideString& b);

// Number of code units before the terminator of a NUL-terminated text (0 for null).
int32_t WideLength(const wchar_t* text) noexcept;
