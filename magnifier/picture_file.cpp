#include "magnifier/picture_file.h"

#include <cwchar>

#include "base/wide_string.h"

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

std::wstring SuggestedPictureName(const wchar_t* programName, const PictureTime& t) {
    WideString name;
    name.Format(L"%s %04d-%02d-%02d %02d.%02d.%02d", programName ? programName : L"", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
    return std::wstring(name.Chars());
}

bool IsFullFolderPath(const wchar_t* folder) {
    if (!folder) return false;
    const size_t length = std::wcslen(folder);
    if (length == 0 || length >= 260) return false;
    const wchar_t d = folder[0];
    const bool letter = (d >= L'A' && d <= L'Z') || (d >= L'a' && d <= L'z');
    if (letter && folder[1] == L':' && folder[2] == L'\\') return true;
    // "\\server\share": a server name and a share name, neither empty.
    if (folder[0] != L'\\' || folder[1] != L'\\' || folder[2] == L'\\' || folder[2] == 0) return false;
    const wchar_t* share = std::wcschr(folder + 2, L'\\');
    return share && share[1] != 0 && share[1] != L'\\';
}

std::wstring FolderOfName(const wchar_t* name) {
    if (!name) return std::wstring();
    const wchar_t* last = std::wcsrchr(name, L'\\');
    if (!last) return std::wstring();
    std::wstring folder(name, static_cast<size_t>(last - name));
    // "C:\x.jpg": the root keeps its backslash, "C:" alone would be the drive's current folder.
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}
