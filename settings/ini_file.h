#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The settings file's text, edited the way the profile functions read it, so that the program can
// write the new file whole and replace the old one only when that worked.
//
// The text is a run of code units: UTF-16 for a Unicode file, or one unit per byte for an 8-bit one
// (the names and values are then given in the file's own bytes). A line ends at "\r\n", at '\n'
// or at a lone '\r'. A section starts at a line "[name]" (blanks around the name and the line
// ignored, the name ending at the line's last ']'); a key line is "name=value" or a bare "name",
// blanks around the name ignored; a line that starts with ';' is a comment. Blanks are space, TAB,
// VT, FF and Ctrl-Z. A NUL ends a name or a value. Names compare without regard to ASCII case (and
// only ASCII case). As the profile functions do, only the first section of a name counts, and in it
// the first line of a key; a value read has one pair of like quotes around it taken off.

struct IniEntry {
    std::u16string_view key;
    std::u16string_view value;
};

// The text with each key of `section` set to its value. Every other line stays exactly as it was:
// a key that is there gets its value in its own line (indentation and the key as written are kept,
// the value follows the '='), and keeps its line as it is when it reads as that value already; a key that is missing
// goes after the section's last non-blank line; a missing section goes at the end, "[section]" and then its keys. New
// lines end as the text's first line does ("\r\n" in a text without any).
std::u16string SetIniValues(std::u16string_view text, std::u16string_view section, const IniEntry* entries,
                            size_t count);

// The value of a key as the profile functions read it from the text; false when the key has none
// (it is missing, or only a bare name).
bool FindIniValue(std::u16string_view text, std::u16string_view section, std::u16string_view key,
                  std::u16string& value);
