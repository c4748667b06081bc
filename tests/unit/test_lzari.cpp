// The LZARI decoder on blocks made by the project's encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lang/lzari.h"
#include "tools/langpack/lzari_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardSize = 64;

struct Decoded {
    Bytes bytes;       // the sink, capacity bytes
    bool guardIntact;  // nothing was written past the capacity
    uint32_t decodedSize;
};

Decoded Decode(const Bytes& block, size_t capacity) {
    Bytes sink(capacity + kGuardSize, kGuard);
    auto decoder = std::make_unique<LZARI>();
    decoder->DecodeBlock(block.data(), block.size(), sink.data(), capacity);
    Decoded result{Bytes(sink.begin(), sink.begin() + static_cast<long>(capacity)), true, decoder->DecodedSize()};
    for (size_t i = capacity; i < sink.size(); i++) result.guardIntact = result.guardIntact && sink[i] == kGuard;
    return result;
}

Bytes Encode(const Bytes& data) { return LzariEncode(data.data(), data.size()); }

Bytes RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Words of several languages as UTF-16 little-endian lines with CR LF, as the archive holds them.
Bytes Utf16Text(size_t units) {
    const std::u16string words[] = {u"Lupe",
                                    u"Fenster",
                                    u"Echtzeit",
                                    u"Vollbild",
                                    u"magnifier",
                                    u"window",
                                    u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439",
                                    u"\u65E5\u672C\u8A9E",
                                    u"\u00E9t\u00E9",
                                    u"=",
                                    u"[Help]",
                                    u"\t"};
    std::mt19937 random(7);
    std::u16string text = u"\uFEFF";
    int id = 0;
    while (text.size() < units) {
        text += std::u16string(u"1") + static_cast<char16_t>(u'0' + id++ % 10) + u"=";
        for (int w = 0; w < 6; w++) text += words[random() % std::size(words)] + u" ";
        text += u"\r\n";
    }
    text.resize(units);
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The decoder as first published, one bit and one byte at a time, with linear searches: what the
// program's decoder must give for any block, damaged ones included.
class StepwiseDecoder {
public:
    Bytes Decode(const Bytes& block, size_t capacity) {
        Bytes sink;
        if (block.size() < 4) return sink;
        m_block = &block;
        m_next = 4;
        uint32_t size = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
        if (size == 0) return sink;
        for (int i = 0; i < 17; i++) m_value = 2 * m_value + NextBit();
        for (int sym = 314; sym >= 1; sym--) {
            m_charToSym[sym - 1] = sym;
            m_symToChar[sym] = sym - 1;
            m_symFreq[sym] = 1;
            m_symCum[sym - 1] = m_symCum[sym] + 1;
        }
        for (int i = 4096; i >= 1; i--) m_positionCum[i - 1] = m_positionCum[i] + 10000 / (i + 200);
        uint8_t window[4096] = {};  // the last 60 bytes start as 0, as in a zeroed buffer
        std::fill(window, window + 4036, uint8_t(' '));
        uint32_t r = 4036;
        for (uint32_t count = 0; count < size;) {
            int sym = Search(m_symCum, 314);
            Narrow(m_symCum[sym - 1], m_symCum[sym], m_symCum[0]);
            int c = m_symToChar[sym];
            Update(sym);
            uint32_t from = r, length = 1;
            if (c >= 256) {
                int position = Search(m_positionCum, 4096) - 1;
                Narrow(m_positionCum[position], m_positionCum[position + 1], m_positionCum[0]);
                from = (r - position - 1) & 4095;
                length = c - 253;
            } else {
                window[r] = static_cast<uint8_t>(c);
            }
            for (uint32_t k = 0; k < length; k++) {
                uint8_t byte = window[(from + k) & 4095];
                if (sink.size() < capacity) sink.push_back(byte);
                window[r] = byte;
                r = (r + 1) & 4095;
            }
            count += length;
        }
        return sink;
    }

private:
    uint32_t NextBit() {
        if ((m_mask >>= 1) == 0) {
            m_byte = m_next < m_block->size() ? (*m_block)[m_next] : 0xFF;
            m_next++;
            m_mask = 0x80;
        }
        return (m_byte & m_mask) != 0;
    }
    // The first index with cum[index] <= target, looked for from 1 up.
    int Search(const uint32_t* cum, int last) {
        uint32_t target = ((m_value - m_low + 1) * cum[0] - 1) / (m_high - m_low);
        int index = 1;
        while (index < last && cum[index] > target) index++;
        return index;
    }
    void Narrow(uint32_t cumHigh, uint32_t cumLow, uint32_t total) {
        uint32_t range = m_high - m_low;
        m_high = m_low + range * cumHigh / total;
        m_low += range * cumLow / total;
        for (;;) {
            if (m_low >= 0x10000) {
                m_value -= 0x10000, m_low -= 0x10000, m_high -= 0x10000;
            } else if (m_low >= 0x8000 && m_high <= 0x18000) {
                m_value -= 0x8000, m_low -= 0x8000, m_high -= 0x8000;
            } else if (m_high <= 0x10000) {
            } else {
                break;
            }
            m_low += m_low;
            m_high += m_high;
            m_value = 2 * m_value + NextBit();
        }
    }
    void Update(int sym) {
        if (m_symCum[0] >= 32767) {
            uint32_t c = 0;
            for (int i = 314; i > 0; i--) {
                m_symCum[i] = c;
                c += (m_symFreq[i] = (m_symFreq[i] + 1) >> 1);
            }
            m_symCum[0] = c;
        }
        int i = sym;
        while (m_symFreq[i] == m_symFreq[i - 1]) i--;
        if (i < sym) {
            std::swap(m_symToChar[i], m_symToChar[sym]);
            m_charToSym[m_symToChar[i]] = i;
            m_charToSym[m_symToChar[sym]] = sym;
        }
        m_symFreq[i]++;
        while (--i >= 0) m_symCum[i]++;
    }

    const Bytes* m_block = nullptr;
    size_t m_next = 0;
    uint32_t m_byte = 0, m_mask = 0;
    uint32_t m_low = 0, m_high = 0x20000, m_value = 0;
    int m_charToSym[314] = {}, m_symToChar[315] = {};
    uint32_t m_symFreq[315] = {}, m_symCum[315] = {}, m_positionCum[4097] = {};
};

TEST(Lzari, DecodesWhatTheEncoderMade) {
    const Bytes random4000 = RandomBytes(4000, 1);
    const Bytes random5000 = RandomBytes(5000, 2);
    const Bytes random4036 = RandomBytes(4036, 5);
    const Bytes random4037 = RandomBytes(4037, 6);
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"one space (the window's first contents)", {' '}},
        {"a run much longer than the longest match", Bytes(1000, 'a')},
        {"spaces, matching the window's initial contents", Bytes(100, ' ')},
        {"every byte value",
         [] {
             Bytes b;
             for (int i = 0; i < 256; i++) b.push_back(static_cast<uint8_t>(i));
             return b;
         }()},
        {"a repeat at distance 4000, near the window's end", Concat(random4000, random4000)},
        {"a repeat at distance 4036 (N - F), the farthest the encoder matches", Concat(random4036, random4036)},
        {"a repeat at distance 4037, just out of reach", Concat(random4037, random4037)},
        {"a repeat just beyond the window", Concat(random5000, random5000)},
        {"random bytes past the ring's wrap", RandomBytes(20000, 3)},
        {"UTF-16 text", Utf16Text(60000)},
        {"short periodic text", Ascii(std::string(300, 'x') + "abcabcabcabcabcabcabcabcabcabcabcabcabc")},
    };
    for (size_t row = 0; row < std::size(cases); row++) {
        const Case& c = cases[row];
        Bytes block = Encode(c.data);
        ASSERT_GE(block.size(), 4u) << "row " << row << " " << c.name;
        Decoded out = Decode(block, c.data.size());
        EXPECT_EQ(out.decodedSize, c.data.size()) << "row " << row << " " << c.name;
        EXPECT_TRUE(out.bytes == c.data) << "row " << row << " " << c.name;
        EXPECT_TRUE(out.guardIntact) << "row " << row << " " << c.name;
    }
}

TEST(Lzari, EncoderFindsLongMatches) {
    // A run codes as matches of 60 bytes at distance 1, about ten bits each; a repeat within the
    // window costs next to nothing on top of its first copy.
    EXPECT_LT(Encode(Bytes(60000, 'a')).size(), 1300u);
    Bytes random = RandomBytes(3000, 4);
    EXPECT_LT(Encode(Concat(random, random)).size(), Encode(random).size() + 200);
    // The encoder keeps N - F = 4036 positions in its trees: a repeat at that distance is found.
    Bytes edge = RandomBytes(4036, 5);
    EXPECT_LT(Encode(Concat(edge, edge)).size(), Encode(edge).size() + 400);
}

TEST(Lzari, TrailingFillerDoesNotChangeTheOutput) {
    Bytes text = Utf16Text(5000);
    Bytes block = Encode(text);
    for (uint8_t filler : {uint8_t(' '), uint8_t(0x00), uint8_t(0xFF)}) {
        Bytes padded = block;
        padded.insert(padded.end(), 7390, filler);
        EXPECT_TRUE(Decode(padded, text.size()).bytes == text) << "filler " << int(filler);
    }
}

TEST(Lzari, SizeZeroProducesNothing) {
    // A header of 0, with or without bits after it, and a block shorter than its header.
    const Bytes blocks[] = {{0, 0, 0, 0}, {0, 0, 0, 0, 0x12, 0x34, 0xFF}, {5, 0, 0}, {}};
    for (size_t row = 0; row < std::size(blocks); row++) {
        Decoded out = Decode(blocks[row], 16);
        EXPECT_EQ(out.decodedSize, 0u) << "row " << row;
        EXPECT_EQ(out.bytes, Bytes(16, kGuard)) << "row " << row;
    }
}

TEST(Lzari, TheLastMatchMayRunPastTheDecodedSize) {
    // Two literals, then matches of 60 bytes; a header of 92 ends inside the second match.
    Bytes text = Ascii(std::string(200, 'a').replace(0, 2, "xy"));
    for (size_t i = 2; i < text.size(); i++) text[i] = text[i - 2];
    Bytes block = Encode(text);
    block[0] = 92;
    block[1] = block[2] = block[3] = 0;
    Decoded out = Decode(block, 92);
    EXPECT_EQ(out.decodedSize, 92u);
    EXPECT_TRUE(out.bytes == Bytes(text.begin(), text.begin() + 92));
    EXPECT_TRUE(out.guardIntact);
}

TEST(Lzari, SinkNeverGetsMoreThanItsCapacity) {
    Bytes text = Utf16Text(3000);
    Decoded out = Decode(Encode(text), 1000);
    EXPECT_TRUE(out.bytes == Bytes(text.begin(), text.begin() + 1000));
    EXPECT_TRUE(out.guardIntact);
    EXPECT_EQ(out.decodedSize, text.size());
}

TEST(Lzari, TruncatedBlockStillGivesTheDecodedSize) {
    // Missing bits read as 1: the output goes wrong after the cut, but decoding ends with exactly
    // the decoded size and the part before the cut is right.
    Bytes text = Utf16Text(40000);
    Bytes block = Encode(text);
    for (size_t keep : {block.size() / 2, size_t(4), size_t(5)}) {
        Bytes cut(block.begin(), block.begin() + static_cast<long>(keep));
        Decoded out = Decode(cut, text.size());
        EXPECT_EQ(out.decodedSize, text.size()) << "kept " << keep;
        EXPECT_TRUE(out.guardIntact) << "kept " << keep;
        size_t right = keep > 8 ? text.size() / 4 : 0;
        EXPECT_TRUE(std::equal(text.begin(), text.begin() + static_cast<long>(right), out.bytes.begin()))
            << "kept " << keep;
    }
}

TEST(Lzari, DamagedBlocksDecodeAsTheStepwiseDecoderDoes) {
    // Cut, flipped and random bits drive the decoder through every search result, interval and
    // copy the coder allows, far matches across the ring's wrap among them.
    const Bytes text = Concat(Utf16Text(6000), Concat(RandomBytes(3000, 8), Utf16Text(3000)));
    const Bytes good = Encode(text);
    std::mt19937 random(9);
    for (int row = 0; row < 90; row++) {
        Bytes block = good;
        uint32_t size = static_cast<uint32_t>(text.size());
        switch (row % 3) {
            case 0: block.resize(4 + random() % (good.size() - 4)); break;
            case 1:
                for (int k = 0; k < 4; k++)
                    block[4 + random() % (block.size() - 4)] ^= static_cast<uint8_t>(1u << random() % 8);
                break;
            default:
                block = RandomBytes(4 + random() % 3000, static_cast<uint32_t>(row));
                size = random() % 12000;
                break;
        }
        for (int k = 0; k < 4; k++) block[k] = static_cast<uint8_t>(size >> 8 * k);
        size_t capacity = row % 5 == 0 ? size / 2 : size;
        Decoded out = Decode(block, capacity);
        EXPECT_TRUE(out.bytes == StepwiseDecoder().Decode(block, capacity)) << "row " << row;
        EXPECT_TRUE(out.guardIntact) << "row " << row;
    }
}

}  // namespace
