// The LZARI decoder on blocks made by the project's encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lang/lzari.h"
#include "tests/unit/lzari_stepwise.h"
#include "tools/langpack/lzari_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardSize = 64;

struct Decoded {
    Bytes bytes;       // the sink, capacity bytes
    bool guardIntact;  // nothing was written past the capacity
    uint32_t decodedSize;
    bool whole;  // what DecodeBlock returned
};

Decoded Decode(const Bytes& block, size_t capacity) {
    Bytes sink(capacity + kGuardSize, kGuard);
    auto decoder = std::make_unique<LZARI>();
    bool whole = decoder->DecodeBlock(block.data(), block.size(), sink.data(), capacity);
    Decoded result{Bytes(sink.begin(), sink.begin() + static_cast<long>(capacity)), true, decoder->DecodedSize(),
                   whole};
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

TEST(Lzari, BlockCutNearItsEndStillGivesTheDecodedSize) {
    // Missing bits read as 1 for up to 256 bytes: the output goes wrong after the cut, but decoding
    // ends with exactly the decoded size and the part before the cut is right.
    Bytes text = Utf16Text(40000);
    Bytes block = Encode(text);
    for (size_t cut : {size_t(1), size_t(8), size_t(40), size_t(60)}) {
        Bytes shorter(block.begin(), block.end() - static_cast<long>(cut));
        Decoded out = Decode(shorter, text.size());
        EXPECT_TRUE(out.whole) << "cut " << cut;
        EXPECT_EQ(out.decodedSize, text.size()) << "cut " << cut;
        EXPECT_TRUE(out.guardIntact) << "cut " << cut;
        EXPECT_TRUE(std::equal(text.begin(), text.begin() + static_cast<long>(text.size() / 2), out.bytes.begin()))
            << "cut " << cut;
    }
}

TEST(Lzari, DecodeFarPastTheBlockIsDamaged) {
    // Cut far from its end, or claiming more than its bits hold, a block runs out of bits long
    // before the decoded size: decoding stops after 256 bytes of ones and says so.
    Bytes text = Utf16Text(40000);
    Bytes block = Encode(text);
    struct Case {
        const char* name;
        Bytes block;
        size_t right;  // leading bytes that must still be right
    };
    Bytes bigger = block;
    const uint32_t claimed = 4000000;  // within the bound for a block of this size
    for (int k = 0; k < 4; k++) bigger[k] = static_cast<uint8_t>(claimed >> 8 * k);
    const Case cases[] = {
        {"cut in half", Bytes(block.begin(), block.begin() + static_cast<long>(block.size() / 2)), text.size() / 4},
        {"cut to one byte of bits", Bytes(block.begin(), block.begin() + 5), 0},
        {"cut 200 bytes short", Bytes(block.begin(), block.end() - 200), text.size() / 2},
        {"a header of 4 MB over 80 KB of text", bigger, text.size()},
    };
    for (const Case& c : cases) {
        Decoded out = Decode(c.block, text.size());
        EXPECT_FALSE(out.whole) << c.name;
        EXPECT_TRUE(out.guardIntact) << c.name;
        EXPECT_TRUE(std::equal(text.begin(), text.begin() + static_cast<long>(c.right), out.bytes.begin())) << c.name;
    }
}

TEST(Lzari, SizeBeyondWhatTheBlockCanHoldDecodesNothing) {
    // 580 decoded bytes for each byte of bits, of the 256 bytes of ones and 8 more: for 100 bytes of
    // bits, 364 * 580 = 211120.
    Bytes block = RandomBytes(104, 11);
    struct Case {
        uint32_t size;
        bool decodes;
    };
    const Case cases[] = {{211120, true}, {211121, false}, {0x7FFFFFFF, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; k++) block[k] = static_cast<uint8_t>(c.size >> 8 * k);
        Decoded out = Decode(block, 256);
        EXPECT_EQ(out.decodedSize, c.size);
        EXPECT_FALSE(out.whole) << c.size;  // random bits never fill 211120 bytes either
        EXPECT_EQ(out.bytes != Bytes(256, kGuard), c.decodes) << c.size;
        EXPECT_TRUE(out.guardIntact) << c.size;
    }
    EXPECT_EQ(LZARI::MostDecodedBytes(104), 211120u);
    EXPECT_EQ(LZARI::MostDecodedBytes(4), 264u * 580);
    EXPECT_EQ(LZARI::MostDecodedBytes(0), 264u * 580);
}

TEST(Lzari, BestCaseStaysWithinTheBound) {
    // What the bound rests on, seen from outside: bits of all ones decode to the first symbol again
    // and again, each time likelier (the best case); they still give fewer than 580 bytes a byte.
    for (size_t bits : {size_t(8), size_t(1000), size_t(8000)}) {
        Bytes block(4 + bits, 0xFF);
        const uint32_t claimed = static_cast<uint32_t>(LZARI::MostDecodedBytes(block.size()));
        for (int k = 0; k < 4; k++) block[k] = static_cast<uint8_t>(claimed >> 8 * k);
        StepwiseDecoder reference;
        Bytes out = reference.Decode(block, claimed);
        EXPECT_FALSE(reference.whole) << bits;
        EXPECT_LT(out.size(), claimed) << bits;
        if (bits == 8000) EXPECT_GT(out.size() * 2, claimed) << "not far from the bound";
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
        StepwiseDecoder reference;
        Bytes expected = reference.Decode(block, capacity);
        expected.resize(capacity, kGuard);  // a decode stopped early leaves the rest of the sink alone
        EXPECT_TRUE(out.bytes == expected) << "row " << row;
        EXPECT_EQ(out.whole, reference.whole) << "row " << row;
        EXPECT_TRUE(out.guardIntact) << "row " << row;
    }
}

}  // namespace
