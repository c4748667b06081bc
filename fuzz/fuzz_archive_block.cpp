// The archive loader on any file image: the block between the markers (or the whole input as a
// block), decoded and split, then every lookup.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_lookups.h"
#include "lang/language_archive.h"
#include "lang/lzari.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* block = data;
    size_t blockSize = size;
    const uint8_t* found = nullptr;
    size_t foundSize = 0;
    if (FindArchiveBlock(data, size, &found, &foundSize)) {
        FUZZ_CHECK(found >= data && found + foundSize <= data + size);
        block = found;
        blockSize = foundSize;
    }
    // A claim that the block can hold but above 1 MB is cut so that a run stays short; larger
    // claims stay, to be refused.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[blockSize + 4]);
    if (blockSize) std::memcpy(copy.get(), block, blockSize);
    if (blockSize >= 4) {
        uint32_t claimed = copy[0] | copy[1] << 8 | copy[2] << 16 | static_cast<uint32_t>(copy[3]) << 24;
        if (claimed <= LZARI::MostDecodedBytes(blockSize) && claimed > (1u << 20)) {
            copy[2] &= 0x0F;
            copy[3] = 0;
        }
    }
    auto archive = std::make_unique<LanguageArchive>();
    if (archive->LoadBlock(copy.get(), blockSize)) CheckEveryLookup(*archive);
    return 0;
}
