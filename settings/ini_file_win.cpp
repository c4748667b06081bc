#include "settings/ini_file_win.h"

#include <algorithm>
#include <functional>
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

// The file's bytes; a missing file reads as empty. False when it is there but cannot be read whole
// (or, with share 0, while another process has it open).
bool ReadFileBytes(const wchar_t* path, std::string& bytes, DWORD share = kShareAll) {
    bytes.clear();
    UniqueKernelHandle file(CreateFileW(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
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

// Writes the bytes at the offset, whole, without changing the file's length otherwise.
bool WriteAt(HANDLE file, size_t offset, const char* data, size_t count) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
    for (size_t done = 0; done < count;) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, data + done, chunk, &written, nullptr) || written != chunk) return false;
        done += written;
    }
    return true;
}

bool CutAt(HANDLE file, size_t length) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// For a folder that takes no new file but lets the file itself be changed: the new bytes go into the
// file in place. What lies beyond the old end is written and flushed first; where the disk has no room
// for it, the file is cut back to its old length and holds what it held. Only then are the old
// length's bytes overwritten, which takes no new room, and a shorter text's end is set.
bool RewriteInPlace(const wchar_t* file, const std::string& bytes) {
    UniqueKernelHandle out(CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(out.get(), &size)) return false;
    const size_t old = static_cast<size_t>(size.QuadPart);
    if (bytes.size() > old) {
        if (!WriteAt(out.get(), old, bytes.data() + old, bytes.size() - old) || !FlushFileBuffers(out.get())) {
            CutAt(out.get(), old);
            return false;
        }
    }
    if (!WriteAt(out.get(), 0, bytes.data(), std::min(old, bytes.size()))) return false;
    if (bytes.size() < old && !CutAt(out.get(), bytes.size())) return false;
    return FlushFileBuffers(out.get()) && GetFileSizeEx(out.get(), &size) &&
           static_cast<size_t>(size.QuadPart) == bytes.size();
}

#ifdef OPTIVANE_SAVE_STEPS
// Only in a build for the tests that end the program between the steps of a save (never in the
// program itself): at the step named by OPTIVANE_SAVE_STOP, of a save whose new text holds
// OPTIVANE_SAVE_STOP_TEXT, the event "OptivaneSaveStopped" is set and the save goes no further.
void SaveStep(const char* step, const std::string& bytes) {
    char wanted[64] = {}, text[256] = {};
    if (!GetEnvironmentVariableA("OPTIVANE_SAVE_STOP", wanted, sizeof wanted) || lstrcmpA(wanted, step) != 0) return;
    GetEnvironmentVariableA("OPTIVANE_SAVE_STOP_TEXT", text, sizeof text);
    if (bytes.find(text) == std::string::npos) return;
    HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, L"OptivaneSaveStopped");
    if (stopped) SetEvent(stopped);
    Sleep(INFINITE);
}
#else
inline void SaveStep(const char*, const std::string&) {}
#endif

// The file beside the settings file that a new text is written to before it takes the file's place.
std::wstring TemporaryName(const wchar_t* file) { return std::wstring(file) + L".tmp"; }

// The new text goes into the temporary file with its first byte last: everything after it is written and
// flushed, and only then the first byte. A temporary file cut short by the end of the process therefore
// starts with a zero byte (the gap the later bytes left) or is empty, while a whole one starts with the
// text's own first byte, which is never zero in a text of the program's.
bool WriteFirstByteLast(HANDLE file, const std::string& bytes) {
    if (bytes.empty()) return false;
    SaveStep("created", bytes);
    if (!WriteAt(file, 1, bytes.data() + 1, bytes.size() - 1) || !FlushFileBuffers(file)) return false;
    SaveStep("written", bytes);
    LARGE_INTEGER size{};
    return WriteAt(file, 0, bytes.data(), 1) && FlushFileBuffers(file) && GetFileSizeEx(file, &size) &&
           static_cast<size_t>(size.QuadPart) == bytes.size();
}

bool IsWholeTemporaryText(const std::string& bytes) { return !bytes.empty() && bytes[0] != '\0'; }

// The attributes a rename over the old file would lose and that it keeps through the new one.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A rename over a file that someone has open fails (another program reading its settings, this
// program's tests, a virus scanner); readers hold it only for a moment, so the rename is tried again
// for a short while before the save counts as failed.
constexpr int kRenameAttempts = 50;
constexpr DWORD kRenamePauseMs = 5;

bool RenameOver(const wchar_t* from, const wchar_t* to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kRenameAttempts)
            return false;
        Sleep(kRenamePauseMs);
    }
}

}  // namespace

bool ReplaceFileBytes(const wchar_t* file, const std::string& bytes,
                      const std::function<bool(const wchar_t* written)>& acceptWritten, bool acceptInPlace) {
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool exists = GetFileAttributesExW(file, GetFileExInfoStandard, &old) != 0;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists) {
        // A read-only file, or one another program holds against writing, keeps what it holds.
        if (old.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
        UniqueKernelHandle probe(CreateFileW(file, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe) return false;
    }

    // One temporary file of the program's own at most: one left by an earlier end goes first.
    const std::wstring temporary = TemporaryName(file);
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
    {
        const DWORD attributes = exists && (old.dwFileAttributes & kKeptAttributes)
                                     ? old.dwFileAttributes & kKeptAttributes
                                     : FILE_ATTRIBUTE_NORMAL;
        UniqueKernelHandle out(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
        if (!out)
            return exists && GetLastError() == ERROR_ACCESS_DENIED && acceptInPlace && RewriteInPlace(file, bytes);
        if (!WriteFirstByteLast(out.get(), bytes)) {
            out.reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
        if (exists) SetFileTime(out.get(), &old.ftCreationTime, nullptr, nullptr);
    }
    // A rename over the old file is one step: at every moment the file holds the old text or the new.
    bool replaced = !acceptWritten || acceptWritten(temporary.c_str());
    SaveStep("whole", bytes);
    if (replaced) replaced = RenameOver(temporary.c_str(), file);
    if (replaced) SaveStep("replaced", bytes);
    if (!replaced) {
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temporary.c_str());
    }
    return replaced;
}

void RecoverIniFile(const wchar_t* file) {
    const std::wstring temporary = TemporaryName(file);
    if (GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    std::string bytes;
    // A temporary file that another copy of the program is still writing is left to it.
    if (!ReadFileBytes(temporary.c_str(), bytes, 0)) return;
    const bool fileMissing =
        GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
    // A replace cut short between the old file's end and the new one's arrival: the new text is whole.
    if (fileMissing && IsWholeTemporaryText(bytes) && MoveFileExW(temporary.c_str(), file, MOVEFILE_WRITE_THROUGH))
        return;
    // Otherwise the file holds the last text that was put in place, and the temporary one goes.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
}

bool WriteIniFileValues(const wchar_t* file, const wchar_t* section, const IniFileValue* values, size_t count,
                        bool readBackFirst) {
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

    const std::u16string sectionForm = InFileForm(section, text.encoding);
    std::u16string edited = SetIniValues(text.units, sectionForm, entries.data(), count);
    if (edited == text.units) return true;

    // Read back before the file is touched: by the profile functions from the temporary file, or where
    // the file is changed in place, by the same rules from the new text.
    bool inPlaceReadsBack = true;
    for (size_t i = 0; readBackFirst && i < count; ++i) {
        std::u16string found;
        inPlaceReadsBack =
            inPlaceReadsBack && FindIniValue(edited, sectionForm, entries[i].key, found) && found == entries[i].value;
    }
    auto readsBack = [&](const wchar_t* written) {
        for (size_t i = 0; i < count; ++i) {
            std::vector<wchar_t> read(lstrlenW(values[i].value) + 2, L'\0');
            DWORD length = GetPrivateProfileStringW(section, values[i].key, L"", read.data(),
                                                    static_cast<DWORD>(read.size()), written);
            if (length != static_cast<DWORD>(lstrlenW(values[i].value)) || lstrcmpW(read.data(), values[i].value) != 0)
                return false;
        }
        return true;
    };
    text.units = std::move(edited);
    if (!readBackFirst) return ReplaceFileBytes(file, Encode(text));
    return ReplaceFileBytes(file, Encode(text), readsBack, inPlaceReadsBack);
}
