// langpack: the LZARI encoder and decoder of the program, and the builder of its language archive.
//   langpack encode IN OUT        the LZARI block of IN's bytes
//   langpack decode IN OUT        the bytes of a block (header, coded bits, any trailing bytes);
//                                 a damaged block writes nothing and exits with 1
//   langpack build --out FILE DIR the archive resource from the language sources in DIR
//   langpack dump FILE            the sections of an archive (or of a program that holds one)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lang/language_archive.h"
#include "lang/lzari.h"
#include "tools/langpack/archive_source.h"
#include "tools/langpack/lzari_encoder.h"

namespace {

// Filler spaces between the coded bits and marker 2; the decoder never needs them.
constexpr size_t kFiller = 256;

int Fail(const std::string& message) {
    std::fprintf(stderr, "langpack: %s\n", message.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// UTF-8 of a text of UTF-16 code units (as the archive holds them in wchar_t).
std::string Utf8(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; text++) {
        auto c = static_cast<uint32_t>(*text) & 0xFFFF;
        if (c >= 0xD800 && c < 0xDC00 && (static_cast<uint32_t>(text[1]) & 0xFC00) == 0xDC00) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<uint32_t>(*++text) & 0xFFFF) - 0xDC00);
        }
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int Encode(const std::string& in, const std::string& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(in, bytes)) return Fail("cannot read " + in);
    std::vector<uint8_t> block = LzariEncode(bytes.data(), bytes.size());
    if (!WriteFile(out, block.data(), block.size())) return Fail("cannot write " + out);
    return 0;
}

int Decode(const std::string& in, const std::string& out) {
    std::vector<uint8_t> block;
    if (!ReadFile(in, block)) return Fail("cannot read " + in);
    if (block.size() < 4) return Fail(in + " is shorter than the 4-byte header of a block");
    const uint32_t size = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                          static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
    // A damaged block, which the program refuses, gives no output file: nothing is allocated for a
    // size the block cannot hold, and a decode that ran far past its end is not written.
    const std::string damaged = in + " is a damaged block: ";
    if (size > LZARI::MostDecodedBytes(block.size()))
        return Fail(damaged + "its header claims " + std::to_string(size) + " bytes, more than it can hold");
    std::unique_ptr<uint8_t[]> decoded(new (std::nothrow) uint8_t[size + 1]);
    auto decoder = std::unique_ptr<LZARI>(new (std::nothrow) LZARI());
    if (!decoded || !decoder) return Fail("no memory for " + std::to_string(size) + " bytes");
    if (!decoder->DecodeBlock(block.data(), block.size(), decoded.get(), size))
        return Fail(damaged + "its decode runs out of coded bits before " + std::to_string(size) + " bytes");
    if (!WriteFile(out, decoded.get(), size)) return Fail("cannot write " + out);
    return 0;
}

int Build(const std::string& out, const std::string& folder) {
    ArchiveSources sources;
    std::string error;
    if (!ReadArchiveSources(folder, sources, error)) return Fail(error);
    std::vector<uint8_t> text;
    if (!BuildArchiveText(sources, text, error)) return Fail(error);
    std::vector<uint8_t> resource = BuildArchiveResource(text, kFiller);
    if (!WriteFile(out, resource.data(), resource.size())) return Fail("cannot write " + out);
    return 0;
}

int Dump(const std::string& in) {
    std::vector<uint8_t> image;
    if (!ReadFile(in, image)) return Fail("cannot read " + in);
    const uint8_t* block = nullptr;
    size_t blockSize = 0;
    if (!FindArchiveBlock(image.data(), image.size(), &block, &blockSize)) return Fail("no archive markers in " + in);
    auto archive = std::make_unique<LanguageArchive>();
    if (!archive->LoadBlock(block, blockSize)) return Fail("the archive block of " + in + " cannot be decoded");
    const uint32_t decodedSize = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                                 static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
    std::printf("block: %zu bytes, decoded %u bytes\n", blockSize, decodedSize);

    int common = 0;
    for (int id = 0; id < kCommonIds; id++) common += archive->CommonText(id) ? 1 : 0;
    std::printf("common section: %d ids\n", common);
    for (int id = 0; id < kCommonIds; id++) {
        if (archive->CommonText(id)) std::printf("  %d=%s\n", id, Utf8(archive->CommonText(id)).c_str());
    }
    const char* legalNames[] = {"English", "German"};
    for (int i = 0; i < 2; i++) {
        std::string legal = Utf8(archive->LegalText(i));
        std::string first = legal.substr(0, legal.find("\\r\\n"));
        std::printf("legal text (%s): %zu characters, \"%s\"\n", legalNames[i],
                    archive->LegalText(i) ? std::char_traits<wchar_t>::length(archive->LegalText(i)) : 0u,
                    first.c_str());
    }
    int named = 0;
    for (int slot = 0; slot < archive->LanguageCount(); slot++) {
        int ids = 0;
        for (int id = 0; id < kTextIds; id++) ids += archive->Entry(slot, id) && *archive->Entry(slot, id) ? 1 : 0;
        const wchar_t* name = archive->LanguageName(slot);
        named += name ? 1 : 0;
        std::printf("slot %2d  %-40s %3d ids  %3d %%\n", slot, name ? Utf8(name).c_str() : "(no header)", ids,
                    archive->Completeness(slot));
    }
    std::printf("%d slots, %d named languages\n", archive->LanguageCount(), named);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: langpack encode IN OUT\n"
                 "       langpack decode IN OUT\n"
                 "       langpack build --out FILE DIR\n"
                 "       langpack dump FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
    if (args.size() == 3 && args[0] == "decode") return Decode(args[1], args[2]);
    if (args.size() == 4 && args[0] == "build" && args[1] == "--out") return Build(args[2], args[3]);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    return Usage();
}
