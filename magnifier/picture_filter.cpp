#include "magnifier/picture_filter.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define OPTIVANE_AVX2 1
#endif

namespace {

// Rec. 709 weights 0.2126, 0.7152, 0.0722 in 16-bit fixed point; they add up to exactly 65536, so
// white stays 255 and grey stays grey.
constexpr std::uint32_t kWeightRed = 13933;
constexpr std::uint32_t kWeightGreen = 46871;
constexpr std::uint32_t kWeightBlue = 4732;
static_assert(kWeightRed + kWeightGreen + kWeightBlue == 65536);

inline std::uint32_t LumaOf(std::uint32_t pixel) {
    return (kWeightRed * (pixel >> 16 & 0xFF) + kWeightGreen * (pixel >> 8 & 0xFF) + kWeightBlue * (pixel & 0xFF) +
            32768) >>
           16;
}

#if defined(OPTIVANE_AVX2)
// The grey filters for eight pixels at a time, in the same whole numbers as LumaOf; returns how
// many pixels it did.
__attribute__((target("avx2"))) std::size_t Grey8(std::uint32_t* pixels, std::size_t count, bool inverted) {
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i red = _mm256_set1_epi32(static_cast<int>(kWeightRed));
    const __m256i green = _mm256_set1_epi32(static_cast<int>(kWeightGreen));
    const __m256i blue = _mm256_set1_epi32(static_cast<int>(kWeightBlue));
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i flip = _mm256_set1_epi32(inverted ? 0xFF : 0);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i p = _mm256_loadu_si256(at);
        __m256i y = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 16), byte), red);
        y = _mm256_add_epi32(y, _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), green));
        y = _mm256_add_epi32(y, _mm256_mullo_epi32(_mm256_and_si256(p, byte), blue));
        y = _mm256_xor_si256(_mm256_srli_epi32(_mm256_add_epi32(y, half), 16), flip);
        const __m256i grey = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(y, 16), _mm256_slli_epi32(y, 8)), y);
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(p, top), grey));
    }
    return i;
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
}
#endif

}  // namespace

int NextColorFilter(int filter) { return filter >= 0 && filter < kColorFilterCount - 1 ? filter + 1 : 0; }

int Luma709(int red, int green, int blue) {
    return static_cast<int>(LumaOf(static_cast<std::uint32_t>(red & 0xFF) << 16 |
                                   static_cast<std::uint32_t>(green & 0xFF) << 8 |
                                   static_cast<std::uint32_t>(blue & 0xFF)));
}

void ApplyColorFilter(std::uint32_t* pixels, std::size_t count, int filter) {
    switch (filter) {
        case kColorFilterInverted:
            for (std::size_t i = 0; i < count; ++i) pixels[i] ^= 0x00FFFFFFu;
            break;
        case kColorFilterGreyscale: {
            std::size_t start = 0;
#if defined(OPTIVANE_AVX2)
            if (HasAvx2()) start = Grey8(pixels, count, false);
#endif
            for (std::size_t i = start; i < count; ++i) {
                const std::uint32_t y = LumaOf(pixels[i]);
                pixels[i] = (pixels[i] & 0xFF000000u) | y << 16 | y << 8 | y;
            }
            break;
        }
        case kColorFilterInvertedGreyscale: {
            std::size_t start = 0;
#if defined(OPTIVANE_AVX2)
            if (HasAvx2()) start = Grey8(pixels, count, true);
#endif
            for (std::size_t i = start; i < count; ++i) {
                const std::uint32_t y = 255 - LumaOf(pixels[i]);
                pixels[i] = (pixels[i] & 0xFF000000u) | y << 16 | y << 8 | y;
            }
            break;
        }
        default: break;
    }
}

ColorMatrix ColorFilterMatrix(int filter) {
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) m.v[i][i] = 1.0f;
    const bool grey = filter == kColorFilterGreyscale || filter == kColorFilterInvertedGreyscale;
    const bool inverted = filter == kColorFilterInverted || filter == kColorFilterInvertedGreyscale;
    if (grey) {
        const float weights[3] = {0.2126f, 0.7152f, 0.0722f};
        for (int in = 0; in < 3; ++in)
            for (int out = 0; out < 3; ++out) m.v[in][out] = weights[in];
    }
    if (inverted) {
        for (int in = 0; in < 3; ++in)
            for (int out = 0; out < 3; ++out) m.v[in][out] = -m.v[in][out];
        for (int out = 0; out < 3; ++out) m.v[4][out] = 1.0f;
    }
    return m;
}
