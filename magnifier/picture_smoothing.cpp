#include "magnifier/picture_smoothing.h"

#include <algorithm>

#include "magnifier/picture_filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define OPTIVANE_AVX2 1
#endif

namespace {

// a * (256 - w) / 256 + b * w / 256, rounded; red and blue at once, green apart.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w + 0x008000u) >> 8) & 0x00FF00u;
    return rb | g;
}

// A source column or row (an area's start plus a whole position, which may lie far beyond either
// end of int) held to the picture.
int Clamp(std::int64_t v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : static_cast<int>(v)); }

#if defined(__SSE2__)
// Mix for four pixels at once, each channel in a 16-bit lane: a * (256 - w) + b * w + 128 never
// exceeds 65408, so every lane holds its sum exactly, as the fields of Mix do. wLow and wHigh
// hold the weights of the first two and the last two pixels, one per channel.
inline __m128i Mix4(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i low =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wLow)),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLow)),
                      half);
    const __m128i high =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wHigh)),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHigh)),
                      half);
    const __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
    return _mm_and_si128(mixed, _mm_set1_epi32(0x00FFFFFF));
}
#endif

#if defined(OPTIVANE_AVX2)
// Mix4 for eight pixels: the first and the last four in the two halves, weights in the same order
// as the halves take their pixels apart (pixels 0, 1, 4, 5 in wLow; 2, 3, 6, 7 in wHigh).
__attribute__((target("avx2"))) inline __m256i Mix8(__m256i a, __m256i b, __m256i wLow, __m256i wHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i low = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wLow)),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wLow)),
        half);
    const __m256i high = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, wHigh)),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wHigh)),
        half);
    const __m256i mixed = _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
    return _mm256_and_si256(mixed, _mm256_set1_epi32(0x00FFFFFF));
}

// The eight-pixel loops of MixRows and MixAcross; they return how many pixels they did.
__attribute__((target("avx2"))) std::size_t MixRows8(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w,
                                                     std::uint32_t* out, std::size_t n) {
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(w));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Mix8(pa, pb, weight, weight));
    }
    return i;
}

// The eight source pixels at the columns given, of `count` readable ones. Columns only grow along a
// row; where eight of them lie within eight pixels, as they do in every enlargement, one load and
// one permutation take them, else a gather.
__attribute__((target("avx2"))) inline __m256i Columns8(const std::uint32_t* pixels, std::size_t count,
                                                        const int* columns) {
    const __m256i wanted = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
    const int first = columns[0];
    if (columns[7] - first <= 7 && static_cast<std::size_t>(first) + 8 <= count) {
        const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + first));
        return _mm256_permutevar8x32_epi32(near, _mm256_sub_epi32(wanted, _mm256_set1_epi32(first)));
    }
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), wanted, 4);
}

__attribute__((target("avx2"))) std::size_t MixAcross8(const std::uint32_t* pixels, std::size_t count, const int* left,
                                                       const int* right, const std::uint16_t* lanes, std::uint32_t* out,
                                                       std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pa = Columns8(pixels, count, left + i);
        const __m256i pb = Columns8(pixels, count, right + i);
        const __m128i* w = reinterpret_cast<const __m128i*>(lanes + 4 * i);
        const __m256i wLow =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(w)), _mm_loadu_si128(w + 2), 1);
        const __m256i wHigh =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(w + 1)), _mm_loadu_si128(w + 3), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Mix8(pa, pb, wLow, wHigh));
    }
    return i;
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
}
#endif

// out[i] = Mix(a[i], b[i], w) for n pixels.
void MixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, std::size_t n) {
    std::size_t i = 0;
#if defined(OPTIVANE_AVX2)
    if (HasAvx2()) i = MixRows8(a, b, w, out, n);
#endif
#if defined(__SSE2__)
    const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Mix4(pa, pb, weight, weight));
    }
#endif
    for (; i < n; ++i) out[i] = Mix(a[i], b[i], w);
}

// out[i] = Mix(pixels[left[i]], pixels[right[i]], weight[i]) for n pixels, of `count` source pixels
// that can be read; lanes holds each weight four times, once per channel.
void MixAcross(const std::uint32_t* pixels, std::size_t count, const int* left, const int* right,
               const std::uint32_t* weight, const std::uint16_t* lanes, std::uint32_t* out, std::size_t n) {
    std::size_t i = 0;
#if defined(OPTIVANE_AVX2)
    if (HasAvx2()) i = MixAcross8(pixels, count, left, right, lanes, out, n);
#else
    (void)count;
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_set_epi32(static_cast<int>(pixels[left[i + 3]]), static_cast<int>(pixels[left[i + 2]]),
                                         static_cast<int>(pixels[left[i + 1]]), static_cast<int>(pixels[left[i]]));
        const __m128i pb = _mm_set_epi32(static_cast<int>(pixels[right[i + 3]]), static_cast<int>(pixels[right[i + 2]]),
                                         static_cast<int>(pixels[right[i + 1]]), static_cast<int>(pixels[right[i]]));
        const __m128i wLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * i));
        const __m128i wHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Mix4(pa, pb, wLow, wHigh));
    }
#else
    (void)lanes;
#endif
    for (; i < n; ++i) out[i] = Mix(pixels[left[i]], pixels[right[i]], weight[i]);
}

// Where target pixel i of targetLength stands on a source line of `length` pixels, in 1/65536 of a
// pixel from the centre of source pixel 0: the centre of the target pixel, (i + 1/2) * length /
// targetLength, less the half pixel to that centre; never below 0. The product with 65536 is taken
// apart into quotient and remainder, so that no length an int holds overflows it.
std::int64_t SourcePosition(int i, int length, int targetLength) {
    const std::int64_t scaled = (2 * static_cast<std::int64_t>(i) + 1) * length;
    const std::int64_t divisor = 2 * static_cast<std::int64_t>(targetLength);
    const std::int64_t p = scaled / divisor * 65536 + scaled % divisor * 65536 / divisor - 32768;
    return p < 0 ? 0 : p;
}

}  // namespace

void SmoothStretcher::MakeColumns(int sourceW, int x, int w, int targetW) {
    if (sourceW == m_keySourceW && x == m_keyX && w == m_keyW && targetW == m_keyTargetW) return;
    m_left.resize(static_cast<std::size_t>(targetW));
    m_right.resize(static_cast<std::size_t>(targetW));
    m_weight.resize(static_cast<std::size_t>(targetW));
    m_weightLanes.resize(static_cast<std::size_t>(targetW) * 4);
    int first = sourceW - 1, last = 0;
    for (int i = 0; i < targetW; ++i) {
        const std::int64_t p = SourcePosition(i, w, targetW);
        const std::int64_t column = x + (p >> 16);
        const int left = Clamp(column, 0, sourceW - 1), right = Clamp(column + 1, 0, sourceW - 1);
        m_left[static_cast<std::size_t>(i)] = left;
        m_right[static_cast<std::size_t>(i)] = right;
        m_weight[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(p >> 8 & 255);
        std::fill_n(m_weightLanes.begin() + 4 * static_cast<std::ptrdiff_t>(i), 4,
                    static_cast<std::uint16_t>(p >> 8 & 255));
        first = std::min(first, left);
        last = std::max(last, right);
    }
    for (int i = 0; i < targetW; ++i) {
        m_left[static_cast<std::size_t>(i)] -= first;
        m_right[static_cast<std::size_t>(i)] -= first;
    }
    m_firstColumn = first;
    m_span.resize(static_cast<std::size_t>(last - first + 1));
    for (std::vector<std::uint32_t>& wide : m_wide) wide.resize(static_cast<std::size_t>(targetW));
    m_keySourceW = sourceW;
    m_keyX = x;
    m_keyW = w;
    m_keyTargetW = targetW;
}

const std::uint32_t* SmoothStretcher::WideRow(const SourcePicture& source, int line, int keep, int filter) {
    for (int k = 0; k < 2; ++k)
        if (m_wideLine[k] == line) return m_wide[k].data();
    const int k = m_wideLine[0] == keep ? 1 : 0;
    const std::uint32_t* pixels = source.bits + static_cast<std::size_t>(line) * source.width + m_firstColumn;
    if (filter != kColorFilterNone) {
        std::copy(pixels, pixels + m_span.size(), m_span.begin());
        ApplyColorFilter(m_span.data(), m_span.size(), filter);
        pixels = m_span.data();
    }
    std::uint32_t* out = m_wide[k].data();
    MixAcross(pixels, m_span.size(), m_left.data(), m_right.data(), m_weight.data(), m_weightLanes.data(), out,
              m_wide[k].size());
    m_wideLine[k] = line;
    return out;
}

void SmoothStretcher::Stretch(const SourcePicture& source, int x, int y, int w, int h, std::uint32_t* target,
                              int targetW, int targetH, int filter) {
    if (!source.bits || source.width <= 0 || source.height <= 0 || !target || targetW <= 0 || targetH <= 0 || w <= 0 ||
        h <= 0)
        return;
    // An area wholly outside the picture makes nothing; its far edges are taken in 64 bits, as an
    // area may reach past either end of int.
    if (x >= source.width || y >= source.height || static_cast<std::int64_t>(x) + w <= 0 ||
        static_cast<std::int64_t>(y) + h <= 0)
        return;
    MakeColumns(source.width, x, w, targetW);
    m_wideLine[0] = m_wideLine[1] = -1;  // the source is new at every call
    for (int j = 0; j < targetH; ++j) {
        const std::int64_t p = SourcePosition(j, h, targetH);
        const std::int64_t line = y + (p >> 16);
        const int top = Clamp(line, 0, source.height - 1), bottom = Clamp(line + 1, 0, source.height - 1);
        const std::uint32_t down = static_cast<std::uint32_t>(p >> 8 & 255);
        std::uint32_t* out = target + static_cast<std::size_t>(j) * targetW;
        const std::uint32_t* upper = WideRow(source, top, bottom, filter);
        if (down == 0 || bottom == top) {
            std::copy(upper, upper + targetW, out);
            continue;
        }
        const std::uint32_t* lower = WideRow(source, bottom, top, filter);
        MixRows(upper, lower, down, out, static_cast<std::size_t>(targetW));
    }
}
