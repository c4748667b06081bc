// The parts of WideString that need Windows: the system ANSI code page and the user's locale.
#include "base/wide_string.h"
#include "platform/win.h"

WideString WideString::FromAnsi(const char* ansiText) {
    WideString result;
    if (!ansiText || !*ansiText) return result;
    int needed = MultiByteToWideChar(CP_ACP, 0, ansiText, -1, nullptr, 0);
    if (needed <= 1) return result;
    wchar_t* buffer = result.OpenBuffer(needed - 1);
    if (!buffer) return result;
    int written = MultiByteToWideChar(CP_ACP, 0, ansiText, -1, buffer, needed);
    result.CloseBuffer(written > 0 ? written - 1 : 0);
    return result;
}

void WideString::ToLowerInPlace() {
    if (IsEmpty()) return;
    int32_t length = Length();
    wchar_t* buffer = OpenBuffer(length);
    if (!buffer) return;
    CharLowerBuffW(buffer, static_cast<DWORD>(length));
    CloseBuffer(length);
}

WideString& WideString::operator=(const char* ansiText) {
    *this = FromAnsi(ansiText);
    return *this;
}
