#pragma once

// The decoder as first published, one bit and one byte at a time, with linear searches: what the
// program's decoder must give for any block, damaged ones included. Besides the published decoder
// it stops, as the program does, when a header claims more than the block can hold and when
// decoding needs more than 256 bytes of ones past the block's end. Shared by the unit tests and the
// decoder's fuzz target.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class StepwiseDecoder {
public:
    using Bytes = std::vector<uint8_t>;

    // The sink (up to capacity bytes); whole is false when the block was found damaged.
    Bytes Decode(const Bytes& block, size_t capacity) {
        Bytes sink;
        whole = true;
        if (block.size() < 4) return sink;
        m_block = &block;
        m_next = 4;
        uint32_t size = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
        // 580 bytes for each byte of the block, its 256 bytes of ones and 8 more.
        if (size > (block.size() - 4 + 264) * uint64_t{580}) {
            whole = false;
            return sink;
        }
        if (size == 0) return sink;
        const uint64_t bitLimit = (block.size() - 4 + 256) * uint64_t{8};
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
            if (m_bitsTaken > bitLimit) {
                whole = false;
                break;
            }
        }
        return sink;
    }

    bool whole = true;

private:
    uint32_t NextBit() {
        m_bitsTaken++;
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
    uint64_t m_bitsTaken = 0;
    uint32_t m_byte = 0, m_mask = 0;
    uint32_t m_low = 0, m_high = 0x20000, m_value = 0;
    int m_charToSym[314] = {}, m_symToChar[315] = {};
    uint32_t m_symFreq[315] = {}, m_symCum[315] = {}, m_positionCum[4097] = {};
};
