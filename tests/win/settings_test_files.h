#pragma once

// Files and folders for the settings tests: real INI files in a folder of their own.
#include <string>

#include "platform/win.h"

namespace settings_test {

// A file made read-only with its attribute. A process with root's rights under Wine may still
// write such a file, so it is also held open without write sharing while it lives: then no
// process writes it, as the attribute alone ensures on Windows for an ordinary user.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::wstring& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool Ok() const { return m_lock != INVALID_HANDLE_VALUE; }

private:
    std::wstring m_path;
    HANDLE m_lock = INVALID_HANDLE_VALUE;
};

void WriteTextFile(const std::wstring& path, const std::string& bytes);
std::wstring ReadUtf16File(const std::wstring& path);
bool Exists(const std::wstring& path);
// The keys of a section as "key=value" lines joined by "|", in file order.
std::wstring SectionLines(const std::wstring& file, const wchar_t* section);
// The section names of the file joined by "|".
std::wstring SectionNames(const std::wstring& file);
std::wstring ShellFolder(int csidl);

}  // namespace settings_test
