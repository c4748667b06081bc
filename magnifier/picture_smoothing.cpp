#include "magnifier/picture_smoothing.h"

#include <algorithm>

#include "magnifier/picture_filter.h"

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
    int first = sourceW - 1, last = 0;
    for (int i = 0; i < targetW; ++i) {
        const std::int64_t p = SourcePosition(i, w, targetW);
        const std::int64_t column = x + (p >> 16);
        const int left = Clamp(column, 0, sourceW - 1), right = Clamp(column + 1, 0, sourceW - 1);
        m_left[static_cast<std::size_t>(i)] = left;
        m_right[static_cast<std::size_t>(i)] = right;
        m_weight[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(p >> 8 & 255);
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
    const int* left = m_left.data();
    const int* right = m_right.data();
    const std::uint32_t* weight = m_weight.data();
    const std::size_t n = m_wide[k].size();
    for (std::size_t i = 0; i < n; ++i) out[i] = Mix(pixels[left[i]], pixels[right[i]], weight[i]);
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
        for (int i = 0; i < targetW; ++i) out[i] = Mix(upper[i], lower[i], down);
    }
}
