#include "lang/lzari.h"

#include <bit>
#include <cstring>

LZARI::LZARI() noexcept = default;

LZARI::~LZARI() = default;

void LZARI::StartModel() noexcept {
    Start();

    // For each run of 2^kGuideShift targets, the first index where their search can end (that of
    // the highest). The distribution is fixed and its steps are at least 2, so a run of 8 targets
    // ends at one of at most 5 indices: the search then takes four comparisons.
    static_assert(kGuideShift == 3 && 10000 / (N + 200) >= 2);
    uint32_t total = positionCum[0];
    int answer = N;  // first index with positionCum[index] <= target, for target going up
    for (uint32_t bucket = 0; bucket <= (total - 1) >> kGuideShift; bucket++) {
        uint32_t highest = (bucket << kGuideShift) + (1u << kGuideShift) - 1;
        if (highest > total - 1) highest = total - 1;
        while (answer > 1 && positionCum[answer - 1] <= highest) answer--;
        m_positionGuide[bucket] = static_cast<uint16_t>(answer);
    }
}

namespace {

// The total of the fixed position distribution, positionCum[0]. Known when compiling, so the
// divisions by it in the position step become multiplications.
constexpr uint32_t PositionTotal() {
    uint32_t total = 0;
    for (int i = LzariModel::N; i >= 1; i--) total += 10000 / (i + 200);
    return total;
}
constexpr uint32_t kPositionTotal = PositionTotal();

// The coder's registers and the bit reader, kept in locals while a block is decoded: the output
// goes through byte pointers, which would otherwise force every member back to memory.
struct CoderState {
    uint32_t low;
    uint32_t high;
    uint32_t value;
    uint64_t bits;      // unread bits, the next one at bit 63
    uint32_t bitCount;  // how many of them are valid
    const uint8_t* next;
    const uint8_t* end;
    uint64_t pastEnd;  // bytes of ones loaded after the end of the block

    // Tops the buffer up to at least 56 valid bits. Eight bytes are loaded at once while the block
    // has them; near its end one byte at a time. Past the end of the block every bit reads as 1,
    // as a file reader sees at its end.
    void Refill() noexcept {
        if (end - next >= 8) {
            uint64_t word = 0;
            for (int k = 0; k < 8; k++) word = word << 8 | next[k];  // big-endian load
            bits |= word >> bitCount;
            next += (63 - bitCount) >> 3;
            bitCount |= 56;
            return;
        }
        while (bitCount < 56) {
            uint64_t byte = 0xFFu;
            if (next < end)
                byte = *next++;
            else
                pastEnd++;
            bits |= byte << (56 - bitCount);
            bitCount += 8;
        }
    }

    // The next count (1 to 17) bits of the stream, first bit highest.
    uint32_t TakeBits(uint32_t count) noexcept {
        Refill();
        auto taken = static_cast<uint32_t>(bits >> (64 - count));
        bits <<= count;
        bitCount -= count;
        return taken;
    }

    // The coder doubles the interval one bit at a time while both ends lie in the same half
    // (subtracting Q2 from the upper one) or in the middle half (subtracting Q1). Both steps take
    // value - low to 2 * (value - low) + bit, and they come in a fixed order: first the leading bits
    // that low and high - 1 share, then the middle-half steps while low has a 1 and high - 1 a 0
    // right below the top bit. So all steps of one call are counted and done at once; this gives the
    // same numbers as the stepwise loop, without a branch per bit.
    void Renormalise() noexcept {
        uint32_t top = high - 1;
        uint32_t differ = (low ^ top) & 0x1FFFFu;
        uint32_t shared = differ == 0 ? 17u : static_cast<uint32_t>(std::countl_zero(differ << 15));
        uint32_t lowShifted = (low << shared) & 0x1FFFFu;
        uint32_t topShifted = ((top << shared) | ((1u << shared) - 1)) & 0x1FFFFu;
        auto middle = static_cast<uint32_t>(std::countl_one(static_cast<uint16_t>(lowShifted & ~topShifted)));
        // Every step doubles the interval, which is at least 1 and ends above Q1: at most 17 steps.
        uint32_t steps = shared + middle;
        if (steps == 0) return;
        uint32_t newLow = (lowShifted << middle) & 0xFFFFu;
        uint32_t newTop = 0x10000u | ((topShifted << middle) & 0xFFFFu) | ((1u << middle) - 1);
        value = newLow + ((value - low) << steps) + TakeBits(steps);
        low = newLow;
        high = newTop + 1;
    }

    // The same with scale = range / total in IEEE doubles, worked out while the symbol is searched:
    // a multiplication instead of a division after the search. cum * scale is within 2^-34 of
    // range * cum / total (at most 2^17), whose fraction is 0 or at least 2^-15 short of the next
    // whole number (total < 2^15); adding 2^-20 before truncating gives exactly the quotient
    // rounded down.
    void NarrowScaled(double scale, uint32_t cumHigh, uint32_t cumLow) noexcept {
        high = low + static_cast<uint32_t>(cumHigh * scale + 0x1p-20);
        low += static_cast<uint32_t>(cumLow * scale + 0x1p-20);
        Renormalise();
    }

    // Narrows the interval to [cumLow, cumHigh) of total and reads the bits that became fixed.
    void Narrow(uint32_t range, uint32_t cumHigh, uint32_t cumLow, uint32_t total) noexcept {
        high = low + range * cumHigh / total;
        low += range * cumLow / total;
        Renormalise();
    }
};

// How many of cum[base + Stride], cum[base + 2 * Stride], ... cum[base + Count * Stride] lie above
// target = scaled / range (rounded down). Comparing cum * range > scaled gives the same answer
// without the division (cum < 2^15 and range <= 2^17, so the product fits), and the comparisons of
// one call do not depend on each other.
template <int Stride, int Count>
int CountAbove(const uint16_t* cum, int base, uint32_t scaled, uint32_t range) noexcept {
    int above = 0;
    for (int j = 1; j <= Count; j++) above += cum[base + j * Stride] * range > scaled ? 1 : 0;
    return above;
}

}  // namespace

bool LZARI::DecodeBlock(const uint8_t* source, size_t sourceSize, uint8_t* sink, size_t sinkCapacity) noexcept {
    m_source = source;
    m_sourceSize = sourceSize;
    m_readPosition = 0;
    m_sink = sink;
    m_sinkCapacity = sink ? sinkCapacity : 0;
    m_sinkLength = 0;
    m_low = 0;
    m_high = Q4;
    m_value = 0;
    m_decodedSize = 0;

    if (source && sourceSize >= 4) {
        m_decodedSize = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                        static_cast<uint32_t>(source[2]) << 16 | static_cast<uint32_t>(source[3]) << 24;
        m_readPosition = 4;
    }
    bool whole = true;
    if (m_decodedSize > MostDecodedBytes(sourceSize))
        whole = false;
    else if (m_decodedSize != 0)
        whole = Decode();

    m_source = nullptr;
    m_sourceSize = 0;
    m_sink = nullptr;
    m_sinkCapacity = 0;
    return whole;
}

bool LZARI::Decode() noexcept {
    const uint8_t* const bitsStart = m_source + m_readPosition;
    CoderState coder{m_low, m_high, m_value, 0, 0, bitsStart, m_source + m_sourceSize, 0};
    // Bits the decode may take: the block's own and kPastEndBytes of ones after them.
    const uint64_t bitLimit = (static_cast<uint64_t>(coder.end - bitsStart) + kPastEndBytes) * 8;
    auto bitsTaken = [&] {
        return (static_cast<uint64_t>(coder.next - bitsStart) + coder.pastEnd) * 8 - coder.bitCount;
    };
    bool whole = true;
    coder.value = coder.TakeBits(M + 2);
    StartModel();
    for (int i = 0; i < N - F; i++) m_window[i] = ' ';

    uint8_t* const sink = m_sink;
    const size_t capacity = m_sinkCapacity;
    size_t length = 0;
    uint32_t r = N - F;
    uint32_t count = 0;
    const uint32_t decodedSize = m_decodedSize;
    while (count < decodedSize) {
        // A character: the first symbol whose cumulative frequency is not above the target.
        uint32_t range = coder.high - coder.low;
        uint32_t total = symCum[0];
        uint32_t scaled = (coder.value - coder.low + 1) * total - 1;  // target = scaled / range
        const double scale = range / static_cast<double>(total);
        // The cumulative frequencies fall strictly, so the symbol is one more than the count of
        // those above the target: counted in steps of 64, 8 and 1, with no branch (the entries
        // past the last symbol are 0).
        int below = 64 * CountAbove<64, 4>(symCum, 0, scaled, range);
        below += 8 * CountAbove<8, 7>(symCum, below, scaled, range);
        below += CountAbove<1, 7>(symCum, below, scaled, range);
        int sym = below + 1;
        coder.NarrowScaled(scale, symCum[sym - 1], symCum[sym]);
        int c = symToChar[sym];
        Update(sym);

        if (c < 256) {
            auto byte = static_cast<uint8_t>(c);
            if (length < capacity) sink[length++] = byte;
            m_window[r] = byte;
            r = (r + 1) & (N - 1);
            count++;
            if (bitsTaken() > bitLimit) {
                whole = false;
                break;
            }
            continue;
        }

        // A match: its position, from the fixed distribution.
        range = coder.high - coder.low;
        total = kPositionTotal;
        uint32_t target = ((coder.value - coder.low + 1) * total - 1) / range;
        // Targets at or above the total (only from a damaged stream) find position 0, as the first.
        uint32_t key = target < total ? target : total - 1;
        int first = m_positionGuide[key >> kGuideShift];
        int position = first - 1;  // the entries past positionCum[N] are 0, never above the key
        for (int j = 0; j < 4; j++) position += positionCum[first + j] > key ? 1 : 0;
        coder.Narrow(range, positionCum[position], positionCum[position + 1], kPositionTotal);

        // The last match may run past the decoded size; it is still copied to its end.
        uint32_t from = (r - static_cast<uint32_t>(position) - 1) & (N - 1);
        auto matchLength = static_cast<uint32_t>(c - 255 + THRESHOLD);
        // Copied byte by byte, a match reads a byte it wrote itself only when its source starts
        // less than its length before the write index. Otherwise it gives the source bytes as they
        // stand: when neither end wraps, they go to the sink and from there into the window in one
        // go (sink and window never overlap, the source and the write index may).
        bool readsItself = from < r && r - from < matchLength;
        if (from + matchLength <= N && r + matchLength <= N && !readsItself && length + matchLength <= capacity) {
            std::memcpy(sink + length, m_window + from, matchLength);
            std::memcpy(m_window + r, sink + length, matchLength);
            length += matchLength;
            r = (r + matchLength) & (N - 1);
        } else {
            for (uint32_t k = 0; k < matchLength; k++) {
                uint8_t byte = m_window[(from + k) & (N - 1)];
                if (length < capacity) sink[length++] = byte;
                m_window[r] = byte;
                r = (r + 1) & (N - 1);
            }
        }
        count += matchLength;
        if (bitsTaken() > bitLimit) {
            whole = false;
            break;
        }
    }

    m_low = coder.low;
    m_high = coder.high;
    m_value = coder.value;
    m_readPosition = static_cast<size_t>(coder.next - m_source);
    m_sinkLength = length;
    return whole;
}
