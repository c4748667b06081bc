#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The language sources of a folder turned into the archive text: UTF-8 files with LF (or CR LF)
// line ends, one per language slot ("NN-name.txt", NN from 00 without gaps; first line the slot's
// header text), "common.txt", "legal-en.txt" and "legal-de.txt".
struct ArchiveSources {
    std::string common;
    std::string legalEnglish;
    std::string legalGerman;
    std::vector<std::string> languages;  // in slot order, header line first
};

// Reads the sources of a folder; false with a message when one is missing or malformed.
bool ReadArchiveSources(const std::string& folder, ArchiveSources& sources, std::string& error);

// The archive text as UTF-16 little-endian bytes: byte-order mark, the sections after their "##"
// separators with CR LF line ends, and the final "##" that opens one more, empty slot. False with
// a message when a text is not valid UTF-8 or holds "##".
bool BuildArchiveText(const ArchiveSources& sources, std::vector<uint8_t>& utf16, std::string& error);

// The resource: marker 1, the LZARI block of the text, filler spaces, marker 2.
std::vector<uint8_t> BuildArchiveResource(const std::vector<uint8_t>& utf16, size_t filler);
