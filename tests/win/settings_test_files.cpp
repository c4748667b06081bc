/*
 * Writes, locks and reads back files for the settings tests. Writing takes raw bytes, so the
 * caller decides the encoding. Reading goes either through UTF-16 decoding or through the Windows
 * profile functions, whose NUL-separated lists JoinList turns into one string that is easy to
 * compare.
 */
#include "settings_test_files.h"

#include <shlobj.h>

#include <vector>

#include "driver.h"

namespace settings_test {

ReadOnlyFile::ReadOnlyFile(const std::wstring& path) : m_path(path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    m_lock = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_lock != INVALID_HANDLE_VALUE) CloseHandle(m_lock);
    // Clears the read-only attribute, which would otherwise block later overwriting or deleting.
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

void WriteTextFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring ReadUtf16File(const std::wstring& path) {
    std::string bytes = e2e::ReadFileBytes(path);
    // Two bytes make one character, low byte first; an odd last byte is dropped. The casts to
    // unsigned char keep bytes from 0x80 up from being sign-extended into the other half.
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return text;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

std::wstring JoinList(const std::vector<wchar_t>& buffer) {
    std::wstring joined;
    // An empty entry ends the list: "a\0b\0\0" becomes "a|b". Each step passes the entry and its
    // NUL.
    for (const wchar_t* p = buffer.data(); *p; p += lstrlenW(p) + 1) {
        if (!joined.empty()) joined += L"|";
        joined += p;
    }
    return joined;
}

}  // namespace

std::wstring SectionLines(const std::wstring& file, const wchar_t* section) {
    std::vector<wchar_t> buffer(32768, L'\0');
    GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    return JoinList(buffer);
}

std::wstring SectionNames(const std::wstring& file) {
    std::vector<wchar_t> buffer(32768, L'\0');
    GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    return JoinList(buffer);
}

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // FALSE asks for the path without creating a missing folder.
    SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE);
    return path;
}

}  // namespace settings_test
