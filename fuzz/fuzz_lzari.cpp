// The LZARI decoder on any block, checked against the stepwise reference decoder: the same bytes,
// the same verdict on damage, nothing written past the sink.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "lang/lzari.h"
#include "tests/unit/lzari_stepwise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    // The first byte chooses the capacity as a share of the decoded size; the rest is the block.
    const uint8_t share = data[0];
    std::vector<uint8_t> block(data + 1, data + size);
    // Sizes up to 64 KB keep a run short (the reference is slow); larger claims are cut down,
    // except those beyond what the block can hold, which must be refused without decoding.
    uint32_t claimed = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
    const bool refused = claimed > LZARI::MostDecodedBytes(block.size());
    if (!refused && claimed > (1u << 16)) {
        claimed &= (1u << 16) - 1;
        for (int k = 0; k < 4; k++) block[k] = static_cast<uint8_t>(claimed >> 8 * k);
    }
    size_t capacity = share == 0xFF ? claimed + 100 : static_cast<size_t>(claimed) * share / 254;
    if (refused && capacity > 4096) capacity = 4096;

    constexpr uint8_t kGuard = 0xA5;
    std::vector<uint8_t> sink(capacity + 64, kGuard);
    auto decoder = std::make_unique<LZARI>();
    const bool whole = decoder->DecodeBlock(block.data(), block.size(), sink.data(), capacity);
    FUZZ_CHECK(decoder->DecodedSize() == claimed);
    FUZZ_CHECK(!refused || !whole);
    for (size_t i = capacity; i < sink.size(); i++) FUZZ_CHECK(sink[i] == kGuard);

    StepwiseDecoder reference;
    std::vector<uint8_t> expected = reference.Decode(block, capacity);
    FUZZ_CHECK(whole == reference.whole);
    FUZZ_CHECK(expected.size() <= capacity);
    for (size_t i = 0; i < expected.size(); i++) FUZZ_CHECK(sink[i] == expected[i]);
    for (size_t i = expected.size(); i < capacity; i++) FUZZ_CHECK(sink[i] == kGuard);
    return 0;
}
