#include "magnifier/picture_file.h"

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

bool HasExtension(const wchar_t* name, const wchar_t* extension) {
    const wchar_t* dot = nullptr;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p == L'.') dot = p;
    }
    if (!dot) return false;
    int i = 0;
    for (; dot[i] && extension[i]; ++i) {
        wchar_t c = dot[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != extension[i]) return false;
    }
    return dot[i] == 0 && extension[i] == 0;
}

bool NeedsJpgExtension(const wchar_t* name) { return !HasExtension(name, L".jpg"); }

PictureFormat ChosenPictureFormat(const wchar_t* name, unsigned filterIndex) {
    if (filterIndex == kPngFilterIndex || HasExtension(name, L".png")) return PictureFormat::Png;
    return PictureFormat::Jpg;
}
