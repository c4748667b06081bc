#include "tools/langpack/lzari_encoder.h"

#include <memory>

#include "lang/lzari_model.h"

namespace {

// The model, its update and the parameters are the decoder's own.
class Encoder : private LzariModel {
public:
    explicit Encoder(std::vector<uint8_t>& out) : m_out(out) {}

    void Encode(const uint8_t* data, size_t size) {
        auto textSize = static_cast<uint32_t>(size);
        for (int i = 0; i < 4; i++) m_out.push_back(static_cast<uint8_t>(textSize >> (8 * i)));
        if (size == 0) return;
        size_t read = 0;
        auto next = [&](int& c) {
            if (read >= size) return false;
            c = data[read++];
            return true;
        };

        Start();
        InitTree();
        int s = 0;
        int r = N - F;
        for (int i = s; i < r; i++) m_text[i] = ' ';
        int len = 0;
        int c = 0;
        for (; len < F && next(c); len++) m_text[r + len] = static_cast<uint8_t>(c);
        for (int i = 1; i <= F; i++) InsertNode(r - i);
        InsertNode(r);
        do {
            if (m_matchLength > len) m_matchLength = len;
            if (m_matchLength <= THRESHOLD) {
                m_matchLength = 1;
                EncodeChar(m_text[r]);
            } else {
                EncodeChar(255 - THRESHOLD + m_matchLength);
                EncodePosition(m_matchPosition - 1);
            }
            int lastMatchLength = m_matchLength;
            int i = 0;
            for (; i < lastMatchLength && next(c); i++) {
                DeleteNode(s);
                m_text[s] = static_cast<uint8_t>(c);
                // The bytes past the window's end mirror its start, so comparisons need no wrap.
                if (s < F - 1) m_text[s + N] = static_cast<uint8_t>(c);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                InsertNode(r);
            }
            while (i++ < lastMatchLength) {
                DeleteNode(s);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                if (--len) InsertNode(r);
            }
        } while (len > 0);
        EncodeEnd();
    }

private:
    static constexpr int NIL = N;  // end of a tree

    void InitTree() {
        for (int i = N + 1; i <= N + 256; i++) m_rson[i] = NIL;
        for (int i = 0; i < N; i++) m_dad[i] = NIL;
    }

    // Inserts the string at r into its tree and leaves the longest match (the nearest of equal
    // length) in m_matchLength and m_matchPosition; a full-length match replaces the old node.
    void InsertNode(int r) {
        int cmp = 1;
        const uint8_t* key = &m_text[r];
        int p = N + 1 + key[0];
        m_rson[r] = m_lson[r] = NIL;
        m_matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (m_rson[p] != NIL) {
                    p = m_rson[p];
                } else {
                    m_rson[p] = r;
                    m_dad[r] = p;
                    return;
                }
            } else {
                if (m_lson[p] != NIL) {
                    p = m_lson[p];
                } else {
                    m_lson[p] = r;
                    m_dad[r] = p;
                    return;
                }
            }
            int i = 1;
            for (; i < F; i++) {
                cmp = key[i] - m_text[p + i];
                if (cmp != 0) break;
            }
            if (i > THRESHOLD) {
                if (i > m_matchLength) {
                    m_matchPosition = (r - p) & (N - 1);
                    m_matchLength = i;
                    if (m_matchLength >= F) break;
                } else if (i == m_matchLength) {
                    int distance = (r - p) & (N - 1);
                    if (distance < m_matchPosition) m_matchPosition = distance;
                }
            }
        }
        m_dad[r] = m_dad[p];
        m_lson[r] = m_lson[p];
        m_rson[r] = m_rson[p];
        m_dad[m_lson[p]] = r;
        m_dad[m_rson[p]] = r;
        if (m_rson[m_dad[p]] == p)
            m_rson[m_dad[p]] = r;
        else
            m_lson[m_dad[p]] = r;
        m_dad[p] = NIL;
    }

    void DeleteNode(int p) {
        if (m_dad[p] == NIL) return;
        int q;
        if (m_rson[p] == NIL) {
            q = m_lson[p];
        } else if (m_lson[p] == NIL) {
            q = m_rson[p];
        } else {
            q = m_lson[p];
            if (m_rson[q] != NIL) {
                do q = m_rson[q];
                while (m_rson[q] != NIL);
                m_rson[m_dad[q]] = m_lson[q];
                m_dad[m_lson[q]] = m_dad[q];
                m_lson[q] = m_lson[p];
                m_dad[m_lson[p]] = q;
            }
            m_rson[q] = m_rson[p];
            m_dad[m_rson[p]] = q;
        }
        m_dad[q] = m_dad[p];
        if (m_rson[m_dad[p]] == p)
            m_rson[m_dad[p]] = q;
        else
            m_lson[m_dad[p]] = q;
        m_dad[p] = NIL;
    }

    void PutBit(int bit) {
        if (bit) m_bitBuffer |= m_bitMask;
        m_bitMask >>= 1;
        if (m_bitMask == 0) {
            m_out.push_back(m_bitBuffer);
            m_bitBuffer = 0;
            m_bitMask = 0x80;
        }
    }

    void FlushBits() {
        for (int i = 0; i < 7; i++) PutBit(0);
    }

    // One bit, then the pending opposite bits of the middle-half expansions.
    void Output(int bit) {
        PutBit(bit);
        for (; m_shifts > 0; m_shifts--) PutBit(!bit);
    }

    void Narrow(uint32_t cumHigh, uint32_t cumLow, uint32_t total) {
        uint32_t range = m_high - m_low;
        m_high = m_low + range * cumHigh / total;
        m_low += range * cumLow / total;
        for (;;) {
            if (m_high <= Q2) {
                Output(0);
            } else if (m_low >= Q2) {
                Output(1);
                m_low -= Q2;
                m_high -= Q2;
            } else if (m_low >= Q1 && m_high <= Q3) {
                m_shifts++;
                m_low -= Q1;
                m_high -= Q1;
            } else {
                break;
            }
            m_low += m_low;
            m_high += m_high;
        }
    }

    void EncodeChar(int ch) {
        int sym = charToSym[ch];
        Narrow(symCum[sym - 1], symCum[sym], symCum[0]);
        Update(sym);
    }

    void EncodePosition(int position) { Narrow(positionCum[position], positionCum[position + 1], positionCum[0]); }

    void EncodeEnd() {
        m_shifts++;
        Output(m_low < Q1 ? 0 : 1);
        FlushBits();
    }

    std::vector<uint8_t>& m_out;
    uint8_t m_bitBuffer = 0;
    uint8_t m_bitMask = 0x80;
    uint8_t m_text[N + F - 1] = {};
    int m_matchPosition = 0;
    int m_matchLength = 0;
    int m_lson[N + 1] = {};
    int m_rson[N + 257] = {};
    int m_dad[N + 1] = {};
    uint32_t m_low = 0;
    uint32_t m_high = Q4;
    int m_shifts = 0;
};

}  // namespace

std::vector<uint8_t> LzariEncode(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    auto encoder = std::make_unique<Encoder>(out);
    encoder->Encode(data, size);
    return out;
}
