#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes of the settings file that never leave it missing, cut or half written: the new text is
// written whole to NAME.tmp beside it and flushed, and then renamed over the old file in one step.
// When anything fails (a full disk, a read-only file, a folder that takes no file) the old file stays
// exactly as it was and the call answers false. What a rename does not carry over from the old file
// to the new one: the hidden, system, archive and not-indexed attributes and the creation time are
// copied; the security of an explicitly secured file, other data streams and further hard links of it
// are not (the new file takes the folder's inherited security, as a new settings file would).

struct IniFileValue {
    const wchar_t* key;
    const wchar_t* value;
};

// Sets the keys of one section in one replace of the file, in the file's own encoding (UTF-16 with
// its byte-order mark, UTF-8 with its mark, or the ANSI code page; a new file is ANSI). Every other
// line stays as it was. A file that would not change is not written. With `readBackFirst` the new
// text takes the file's place only when the profile functions read each value back from it.
bool WriteIniFileValues(const wchar_t* file, const wchar_t* section, const IniFileValue* values, size_t count,
                        bool readBackFirst = false);

// Puts `bytes` in the place of `file` (created when missing) through its temporary file, when
// `acceptWritten` (if given) accepts the temporary file. Where the folder takes no new file but the
// file itself may be changed and `acceptInPlace` allows it, the bytes go into the file in place,
// growing it first, so that a full disk still leaves it as it was.
bool ReplaceFileBytes(const wchar_t* file, const std::string& bytes,
                      const std::function<bool(const wchar_t* written)>& acceptWritten = {}, bool acceptInPlace = true);

// Tidies what an end of the process in the middle of a replace left beside `file`: with the file
// missing, a whole temporary file becomes the file; any other temporary file is removed. A
// temporary file is whole when it is not empty and its first byte is not zero (it is written last).
void RecoverIniFile(const wchar_t* file);
