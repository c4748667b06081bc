#pragma once

#include <algorithm>
#include <cstdint>

// What the LZARI encoder and decoder share: the coding's parameters and the adaptive model of the
// characters and match lengths, with the fixed distribution of match positions. Both sides must
// update the model in exactly the same way, or the decoder reads other symbols than were written.
struct LzariModel {
    static constexpr int N = 4096;                      // the window
    static constexpr int F = 60;                        // the longest match
    static constexpr int THRESHOLD = 2;                 // a match must be longer than this
    static constexpr int N_CHAR = 256 - THRESHOLD + F;  // 314 symbols: the bytes, then the match lengths
    static constexpr uint32_t Q1 = 0x8000;
    static constexpr uint32_t Q2 = 0x10000;
    static constexpr uint32_t Q3 = 0x18000;
    static constexpr uint32_t Q4 = 0x20000;
    static constexpr int M = 15;
    static constexpr uint16_t MAX_CUM = Q1 - 1;

    int16_t charToSym[N_CHAR] = {};
    int16_t symToChar[N_CHAR + 1] = {};
    uint16_t symFreq[N_CHAR + 1] = {};
    // Cumulative frequencies, padded to 320 entries for the decoder's search and the update's groups
    // of 32; the entries past the last symbol stay 0.
    uint16_t symCum[N_CHAR + 6] = {};
    // The fixed position distribution, with entries past positionCum[N] kept 0 for the decoder's
    // search.
    uint16_t positionCum[N + 4] = {};

    // Every symbol once, and the fixed position distribution.
    void Start() noexcept {
        symCum[N_CHAR] = 0;
        for (int sym = N_CHAR; sym >= 1; sym--) {
            int ch = sym - 1;
            charToSym[ch] = static_cast<int16_t>(sym);
            symToChar[sym] = static_cast<int16_t>(ch);
            symFreq[sym] = 1;
            symCum[sym - 1] = static_cast<uint16_t>(symCum[sym] + symFreq[sym]);
        }
        symFreq[0] = 0;
        positionCum[N] = 0;
        for (int i = N; i >= 1; i--) positionCum[i - 1] = static_cast<uint16_t>(positionCum[i] + 10000 / (i + 200));
    }

    // Counts one more of sym: halves every frequency first when the total has reached MAX_CUM, and
    // keeps the symbols sorted by falling frequency.
    void Update(int sym) noexcept {
        if (symCum[0] >= MAX_CUM) {
            uint16_t c = 0;
            for (int i = N_CHAR; i > 0; i--) {
                symCum[i] = c;
                symFreq[i] = static_cast<uint16_t>((symFreq[i] + 1) >> 1);
                c = static_cast<uint16_t>(c + symFreq[i]);
            }
            symCum[0] = c;
        }
        int i = sym;
        while (symFreq[i] == symFreq[i - 1]) i--;
        if (i < sym) {
            int16_t chI = symToChar[i];
            int16_t chSym = symToChar[sym];
            symToChar[i] = chSym;
            symToChar[sym] = chI;
            charToSym[chI] = static_cast<int16_t>(sym);
            charToSym[chSym] = static_cast<int16_t>(i);
        }
        symFreq[i]++;
        // Adds 1 to the entries below i in whole groups of 32 with a mask: the compiler makes each
        // group a few vector steps, and a loop whose length is mostly one group is rarely mispredicted
        // (one entry at a time, its end was mispredicted about twice per symbol). The last group ends
        // within the padded array.
        static_assert((N_CHAR + 31) / 32 * 32 <= sizeof symCum / sizeof symCum[0]);
        for (int j = 0; j < i; j += 32) {
            uint16_t* group = symCum + j;
            const auto below = static_cast<uint16_t>(std::min(i - j, 32));
            for (uint16_t k = 0; k < 32; k++) group[k] = static_cast<uint16_t>(group[k] + (k < below ? 1 : 0));
        }
    }
};
