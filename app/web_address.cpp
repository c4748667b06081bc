#include "app/web_address.h"

bool IsWebAddress(const wchar_t* text) {
    if (!text) return false;
    auto startsWith = [text](const wchar_t* prefix) {
        for (int i = 0; prefix[i]; ++i) {
            wchar_t c = text[i];
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith(L"http://") || startsWith(L"https://");
}
