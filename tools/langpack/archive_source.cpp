#include "tools/langpack/archive_source.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "lang/language_archive.h"
#include "tools/langpack/lzari_encoder.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return true;
}

// Appends one code point as UTF-16 little-endian.
void PutUnit(std::vector<uint8_t>& out, uint32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

void PutCodePoint(std::vector<uint8_t>& out, uint32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        PutUnit(out, 0xD800 + (c >> 10));
        PutUnit(out, 0xDC00 + (c & 0x3FF));
    } else {
        PutUnit(out, c);
    }
}

// UTF-8 to UTF-16 little-endian with CR LF line ends; a text that does not end its last line gets
// a line end, so that its last line counts.
bool AppendLines(std::vector<uint8_t>& out, const std::string& text, const std::string& what, std::string& error) {
    if (text.find("##") != std::string::npos) {
        error = what + ": \"##\" would end the section";
        return false;
    }
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        uint32_t c = 0;
        int extra = 0;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, extra = 3;
        else
            extra = -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            error = what + ": line " + std::to_string(line) + " is not UTF-8";
            return false;
        }
        for (int k = 1; k <= extra; k++) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                error = what + ": line " + std::to_string(line) + " is not UTF-8";
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (c == '\r' && i < text.size() && text[i] == '\n') continue;  // CR LF is written below
        if (c == '\n') {
            PutUnit(out, '\r');
            line++;
        }
        PutCodePoint(out, c);
    }
    if (!text.empty() && text.back() != '\n') {
        PutUnit(out, '\r');
        PutUnit(out, '\n');
    }
    return true;
}

void AppendAscii(std::vector<uint8_t>& out, const char* text) {
    for (; *text; text++) PutUnit(out, static_cast<unsigned char>(*text));
}

}  // namespace

bool ReadArchiveSources(const std::string& folder, ArchiveSources& sources, std::string& error) {
    fs::path dir(folder);
    std::error_code failure;
    if (!fs::is_directory(dir, failure)) {
        error = "not a folder: " + folder;
        return false;
    }
    if (!ReadText(dir / "common.txt", sources.common, error) ||
        !ReadText(dir / "legal-en.txt", sources.legalEnglish, error) ||
        !ReadText(dir / "legal-de.txt", sources.legalGerman, error))
        return false;

    std::map<int, fs::path> slots;
    for (const auto& entry : fs::directory_iterator(dir, failure)) {
        std::string name = entry.path().filename().string();
        if (name.size() < 8 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
            !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-' || entry.path().extension() != ".txt")
            continue;
        int slot = (name[0] - '0') * 10 + (name[1] - '0');
        if (!slots.emplace(slot, entry.path()).second) {
            error = "two sources for slot " + std::to_string(slot);
            return false;
        }
    }
    int expected = 0;
    for (const auto& [slot, path] : slots) {
        if (slot != expected++) {
            error = "no source for slot " + std::to_string(expected - 1);
            return false;
        }
        std::string text;
        if (!ReadText(path, text, error)) return false;
        sources.languages.push_back(std::move(text));
    }
    if (sources.languages.empty() || static_cast<int>(sources.languages.size()) >= kMaxLanguages) {
        error = "between 1 and " + std::to_string(kMaxLanguages - 1) + " language sources are needed";
        return false;
    }
    return true;
}

bool BuildArchiveText(const ArchiveSources& sources, std::vector<uint8_t>& utf16, std::string& error) {
    utf16.clear();
    PutUnit(utf16, 0xFEFF);
    AppendAscii(utf16, "##\r\n");
    if (!AppendLines(utf16, sources.common, "common.txt", error)) return false;
    AppendAscii(utf16, "##\r\n");
    if (!AppendLines(utf16, sources.legalEnglish, "legal-en.txt", error)) return false;
    AppendAscii(utf16, "##\r\n");
    if (!AppendLines(utf16, sources.legalGerman, "legal-de.txt", error)) return false;
    for (size_t slot = 0; slot < sources.languages.size(); slot++) {
        const std::string& text = sources.languages[slot];
        std::string what = "language " + std::to_string(slot);
        if (text.empty() || text[0] == '\n' || text[0] == '\r') {
            error = what + ": the first line is the header text";
            return false;
        }
        AppendAscii(utf16, "##=");
        if (!AppendLines(utf16, text, what, error)) return false;
    }
    AppendAscii(utf16, "##\r\n");
    return true;
}

std::vector<uint8_t> BuildArchiveResource(const std::vector<uint8_t>& utf16, size_t filler) {
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    std::vector<uint8_t> block = LzariEncode(utf16.data(), utf16.size());
    // Filled by position: the filler is the spaces the buffer starts with.
    std::vector<uint8_t> out(kMarker1Length + block.size() + filler + kMarker2Length, ' ');
    std::memcpy(out.data(), marker1, kMarker1Length);
    if (!block.empty()) std::memcpy(out.data() + kMarker1Length, block.data(), block.size());
    std::memcpy(out.data() + kMarker1Length + block.size() + filler, marker2, kMarker2Length);
    return out;
}
