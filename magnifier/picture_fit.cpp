#include "magnifier/picture_fit.h"

PictureRect FitPicture(int w, int h) {
    const float sx = static_cast<float>(w) / static_cast<float>(kPictureWidth);
    const float sy = static_cast<float>(h) / static_cast<float>(kPictureHeight);
    PictureRect r{0, 0, kPictureWidth, kPictureHeight};
    if (sy > sx) {
        const int sw = static_cast<int>(static_cast<float>(w) / sy);
        r.left = (kPictureWidth - sw) / 2;
        r.right = sw + r.left;
    } else if (sx > sy) {
        const int sh = static_cast<int>(static_cast<float>(h) / sx);
        r.top = (kPictureHeight - sh) / 2;
        r.bottom = sh + r.top;
    }
    return r;
}

bool NeedsJpgExtension(const wchar_t* name) {
    const wchar_t* dot = nullptr;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p == L'.') dot = p;
    }
    if (!dot) return true;
    const wchar_t kExtension[] = L".jpg";
    int i = 0;
    for (; dot[i] && kExtension[i]; ++i) {
        wchar_t c = dot[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != kExtension[i]) return true;
    }
    return dot[i] != 0 || kExtension[i] != 0;
}
