#pragma once

#include <cstddef>
#include <string>

// Writes of the settings file that never leave it cut or half written: the new text is written
// whole to a file beside it, flushed, and only then put in the old file's place. When anything
// fails (a full disk, a read-only file, a folder that takes no file) the old file stays exactly as
// it was and the call answers false.

struct IniFileValue {
    const wchar_t* key;
    const wchar_t* value;
};

// Sets the keys of one section in one replace of the file, in the file's own encoding (UTF-16 with
// its byte-order mark, UTF-8 with its mark, or the ANSI code page; a new file is ANSI). Every other
// line stays as it was. A file that would not change is not written.
bool WriteIniFileValues(const wchar_t* file, const wchar_t* section, const IniFileValue* values, size_t count);

// Puts `bytes` in the place of `file` (created when missing) through a file beside it; where the folder
// takes no new file but the file itself may be changed, into the file in place, growing it first, so
// that a full disk still leaves it as it was.
bool ReplaceFileBytes(const wchar_t* file, const std::string& bytes);
