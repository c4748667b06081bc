#include "lang/language_archive_win.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/module_path.h"
#include "platform/whole_file.h"
#include "platform/win.h"

namespace {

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
    const WideString path = ModuleFileName(nullptr);
    if (!path.IsEmpty() && LoadLanguageArchiveFrom(path)) return true;
    ShowAlert(L"Error! Loading language file string archive");
    PostQuitMessage(0);
    return false;
}

void ChooseDefaultLanguage() { g_currentLanguage = DefaultLanguageSlot(GetUserDefaultLangID()); }

bool ReadTranslationFile(const wchar_t* path, LanguageArchive& archive) {
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(path, &size);
    if (!bytes) return false;
    const bool utf16 = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const char* ansi = reinterpret_cast<const char*>(bytes.get());

    std::unique_ptr<wchar_t[]> text;
    if (utf16) {
        // Copied with its byte-order mark, which SetTranslation passes over.
        size_t units = size / 2;
        text.reset(new (std::nothrow) wchar_t[units + 1]);
        if (!text) return false;
        if (units) std::memcpy(text.get(), bytes.get(), units * sizeof(wchar_t));
        text[units] = 0;
    } else {
        // Converted as a whole, so that no character of a multi-byte code page is cut in two.
        const int length = static_cast<int>(size);
        int units = size == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, ansi, length, nullptr, 0);
        text.reset(new (std::nothrow) wchar_t[static_cast<size_t>(units) + 1]);
        if (!text) return false;
        if (units > 0) MultiByteToWideChar(CP_ACP, 0, ansi, length, text.get(), units);
        text[units] = 0;
    }
    archive.SetTranslation(std::move(text));
    return true;
}

bool LoadTranslationFile(const wchar_t* path) { return ReadTranslationFile(path, TheLanguageArchive()); }

void ShowAlert(const wchar_t* text) { MessageBoxW(GetActiveWindow(), text, L"Alert", MB_OK); }
