#pragma once

#include <cstddef>
#include <cstdint>

#include "lang/lzari_model.h"

// Decoder of one LZARI block (LZSS over a 4096-byte window with adaptive arithmetic coding), memory
// to memory. The block is the decoded size (4 bytes, little-endian) followed by the coded bits.
// All state lives in the object's fixed arrays; decoding allocates nothing. The model and the
// parameters are those the encoder updates in the same way (lang/lzari_model.h).
class LZARI : private LzariModel {
public:
    LZARI() noexcept;
    virtual ~LZARI();
    LZARI(const LZARI&) = delete;
    LZARI& operator=(const LZARI&) = delete;

    // A damaged block must not keep the program decoding for minutes. Bits past the end of a block
    // read as 1, but only for kPastEndBytes bytes: a block cut shorter than that near its end still
    // decodes to its full size, one that needs more is damaged.
    static constexpr size_t kPastEndBytes = 256;
    // The coder's best case: every one of the 314 symbols keeps a frequency of at least 1 and the
    // total stays below 32768, so the likeliest symbol takes at least -log2(1 - 312 / 32767), about
    // 0.0138 bits (the interval is wider than 2^15, which rounds it by at most 2^-15); a literal then
    // gives 72.5 bytes per bit. A match gives at most 60 bytes for the position's 9.3 bits or more.
    // So no block gives more than 580 decoded bytes for each byte it holds.
    static constexpr uint64_t kMostBytesPerByte = 580;
    // The largest decoded size that a block of blockSize bytes (header included) can hold.
    static constexpr uint64_t MostDecodedBytes(size_t blockSize) noexcept {
        return ((blockSize > 4 ? blockSize - 4 : 0) + kPastEndBytes + 8) * kMostBytesPerByte;
    }

    // Decodes the block into the sink, storing at most sinkCapacity bytes. A block shorter than its
    // header decodes to nothing. False when the block is damaged: its header claims more than it can
    // hold (nothing is decoded then), or decoding needs more than kPastEndBytes past its end.
    bool DecodeBlock(const uint8_t* source, size_t sourceSize, uint8_t* sink, size_t sinkCapacity) noexcept;
    uint32_t DecodedSize() const noexcept { return m_decodedSize; }

private:
    bool Decode() noexcept;
    void StartModel() noexcept;

    uint32_t m_decodedSize = 0;
    uint8_t m_window[N + F - 1] = {};
    // The first index where the search for a position can end, by target / 2^kGuideShift
    // (derived from positionCum).
    static constexpr int kGuideShift = 3;
    uint16_t m_positionGuide[(MAX_CUM >> kGuideShift) + 1] = {};
    uint32_t m_low = 0;
    uint32_t m_high = Q4;
    uint32_t m_value = 0;

    const uint8_t* m_source = nullptr;
    size_t m_sourceSize = 0;
    size_t m_readPosition = 0;
    uint8_t* m_sink = nullptr;
    size_t m_sinkCapacity = 0;
    size_t m_sinkLength = 0;
};
