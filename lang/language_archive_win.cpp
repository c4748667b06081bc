#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "lang/language_archive.h"
#include "platform/win.h"

namespace {

// The whole file, or an empty buffer when it cannot be opened or read completely.
std::unique_ptr<uint8_t[]> ReadWholeFile(const wchar_t* path, size_t* size) {
    *size = 0;
    FILE* file = _wfopen(path, L"rb");
    if (!file) return nullptr;
    std::unique_ptr<uint8_t[]> bytes;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1]);
        if (bytes && std::fread(bytes.get(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length)) {
            *size = static_cast<size_t>(length);
        } else {
            bytes.reset();
        }
    }
    std::fclose(file);
    return bytes;
}

bool ReadArchive(const wchar_t* modulePath, LanguageArchive& archive) {
    size_t size = 0;
    std::unique_ptr<uint8_t[]> image = ReadWholeFile(modulePath, &size);
    const uint8_t* block = nullptr;
    size_t blockSize = 0;
    if (!image || !FindArchiveBlock(image.get(), size, &block, &blockSize)) return false;
    // A block too short for its header or too large to hold counts as no archive at all.
    return archive.LoadBlock(block, blockSize);
}

}  // namespace

bool LoadLanguageArchiveFrom(const wchar_t* modulePath) { return ReadArchive(modulePath, TheLanguageArchive()); }

bool LoadLanguageArchiveFrom(const wchar_t* modulePath, LanguageArchive& archive) {
    return ReadArchive(modulePath, archive);
}

bool LoadLanguageArchive() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH && LoadLanguageArchiveFrom(path)) return true;
    ShowAlert(L"Error! Loading language file string archive");
    PostQuitMessage(0);
    return false;
}

void ChooseDefaultLanguage() { g_currentLanguage = DefaultLanguageSlot(GetUserDefaultLangID()); }

bool ReadTranslationFile(const wchar_t* path, LanguageArchive& archive) {
    FILE* file = _wfopen(path, L"rb");
    if (!file) return false;
    unsigned char mark[2] = {};
    bool utf16 = std::fread(mark, 1, 2, file) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    std::fclose(file);

    file = _wfopen(path, L"rb");
    if (!file) return false;
    std::vector<char> bytes;
    char chunk[1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);

    std::unique_ptr<wchar_t[]> text;
    if (utf16) {
        // The byte-order mark stays: it becomes part of the first line.
        size_t units = bytes.size() / 2;
        text.reset(new (std::nothrow) wchar_t[units + 1]);
        if (!text) return false;
        if (units) std::memcpy(text.get(), bytes.data(), units * sizeof(wchar_t));
        text[units] = 0;
    } else {
        // Converted as a whole, so that no character of a multi-byte code page is cut in two.
        int units = bytes.empty()
                        ? 0
                        : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        text.reset(new (std::nothrow) wchar_t[static_cast<size_t>(units) + 1]);
        if (!text) return false;
        if (units > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.get(), units);
        text[units] = 0;
    }
    archive.SetTranslation(std::move(text));
    return true;
}

bool LoadTranslationFile(const wchar_t* path) { return ReadTranslationFile(path, TheLanguageArchive()); }

void ShowAlert(const wchar_t* text) { MessageBoxW(GetActiveWindow(), text, L"Alert", MB_OK); }
