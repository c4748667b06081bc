#include "settings/ini_file_win.h"

#include <algorithm>
#include <vector>

#include "platform/kernel_handle.h"
#include "platform/win.h"
#include "settings/ini_file.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows wide character is one UTF-16 unit");

namespace {

// A settings file beyond this is not rewritten: no settings file of the program comes near it.
constexpr DWORD kLargestFile = 256u << 20;

enum class Encoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct FileText {
    Encoding encoding = Encoding::kAnsi;
    std::string mark;      // the byte-order mark, written back as it was
    std::u16string units;  // UTF-16 code units, or one unit per byte of an 8-bit file
    std::string tail;      // an odd last byte of a UTF-16 file
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file's bytes; a missing file reads as empty. False when it is there but cannot be read whole.
bool ReadFileBytes(const wchar_t* path, std::string& bytes) {
    bytes.clear();
    UniqueKernelHandle file(CreateFileW(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return GetLastError() == ERROR_FILE_NOT_FOUND;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargestFile) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return false;
    return read == bytes.size();
}

FileText Decode(const std::string& bytes) {
    FileText text;
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    size_t start = 0;
    if (bytes.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        text.encoding = Encoding::kUtf16Le;
        start = 2;
    } else if (bytes.size() >= 2 && byteAt(0) == 0xFE && byteAt(1) == 0xFF) {
        text.encoding = Encoding::kUtf16Be;
        start = 2;
    } else if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
        text.encoding = Encoding::kUtf8;
        start = 3;
    }
    text.mark = bytes.substr(0, start);
    if (text.encoding == Encoding::kUtf16Le || text.encoding == Encoding::kUtf16Be) {
        const bool little = text.encoding == Encoding::kUtf16Le;
        text.units.reserve((bytes.size() - start) / 2);
        size_t i = start;
        for (; i + 1 < bytes.size(); i += 2) {
            unsigned first = byteAt(i), second = byteAt(i + 1);
            text.units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
        }
        text.tail = bytes.substr(i);
    } else {
        text.units.reserve(bytes.size() - start);
        for (size_t i = start; i < bytes.size(); ++i) text.units.push_back(byteAt(i));
    }
    return text;
}

std::string Encode(const FileText& text) {
    std::string bytes = text.mark;
    if (text.encoding == Encoding::kUtf16Le || text.encoding == Encoding::kUtf16Be) {
        const bool little = text.encoding == Encoding::kUtf16Le;
        bytes.reserve(bytes.size() + text.units.size() * 2 + text.tail.size());
        for (char16_t unit : text.units) {
            char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes.push_back(little ? low : high);
            bytes.push_back(little ? high : low);
        }
        bytes += text.tail;
    } else {
        bytes.reserve(bytes.size() + text.units.size());
        for (char16_t unit : text.units) bytes.push_back(static_cast<char>(unit));
    }
    return bytes;
}

// A name or value as the file holds it: UTF-16 units, or the bytes of its 8-bit form.
std::u16string InFileForm(const wchar_t* text, Encoding encoding) {
    if (encoding == Encoding::kUtf16Le || encoding == Encoding::kUtf16Be)
        return std::u16string(reinterpret_cast<const char16_t*>(text));
    const UINT codePage = encoding == Encoding::kUtf8 ? CP_UTF8 : CP_ACP;
    int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminator
    std::u16string units;
    units.reserve(bytes.size());
    for (char byte : bytes) units.push_back(static_cast<unsigned char>(byte));
    return units;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written != chunk) return false;
        done += written;
    }
    LARGE_INTEGER size{};
    return FlushFileBuffers(file) && GetFileSizeEx(file, &size) && static_cast<size_t>(size.QuadPart) == bytes.size();
}

}  // namespace

bool ReplaceFileBytes(const wchar_t* file, const std::string& bytes) {
    const DWORD attributes = GetFileAttributesW(file);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists) {
        // A read-only file, or one another program holds against writing, keeps what it holds.
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
        UniqueKernelHandle probe(CreateFileW(file, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe) return false;
    }

    const std::wstring temporary = std::wstring(file) + L".tmp";
    {
        UniqueKernelHandle out(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        if (!WriteAll(out.get(), bytes)) {
            out.reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    // ReplaceFileW keeps the old file's attributes and security; a plain move is the fall-back.
    bool replaced =
        exists && ReplaceFileW(file, temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced)
        replaced = MoveFileExW(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) DeleteFileW(temporary.c_str());
    return replaced;
}

bool WriteIniFileValues(const wchar_t* file, const wchar_t* section, const IniFileValue* values, size_t count) {
    std::string bytes;
    if (!ReadFileBytes(file, bytes)) return false;
    FileText text = Decode(bytes);

    std::vector<std::u16string> forms;  // keys and values in the file's form, two per entry
    forms.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        forms.push_back(InFileForm(values[i].key, text.encoding));
        forms.push_back(InFileForm(values[i].value, text.encoding));
    }
    std::vector<IniEntry> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = {forms[2 * i], forms[2 * i + 1]};

    std::u16string edited = SetIniValues(text.units, InFileForm(section, text.encoding), entries.data(), count);
    if (edited == text.units) return true;
    text.units = std::move(edited);
    return ReplaceFileBytes(file, Encode(text));
}
