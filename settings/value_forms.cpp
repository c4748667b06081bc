/*
 * Converts settings numbers to text and back without the C locale, so the separator written is the
 * same under every regional setting. Both parsers take a null pointer as empty text and give 0.
 * The formatters write ASCII into a stack buffer with std::to_chars and widen it through
 * FromAscii; a failed conversion gives an empty string.
 */
#include "settings/value_forms.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsIniSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

WideString FromAscii(const char* begin, const char* end) {
    WideString result;
    int32_t length = static_cast<int32_t>(end - begin);
    wchar_t* out = result.OpenBuffer(length);
    if (!out) return result;
    for (int32_t i = 0; i < length; ++i) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(begin[i]));
    result.CloseBuffer(length);
    return result;
}

}  // namespace

int32_t ParseIniInt(const wchar_t* text) {
    if (!text) return 0;
    while (IsIniSpace(*text)) ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    // Saturate while accumulating, so that any number of digits stays in range.
    constexpr int64_t kLimit = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        magnitude = magnitude * 10 + (*text - L'0');
        // 2^32 lies beyond both 32-bit limits, so a capped number still ends at the right limit
        // below, and 2^32 * 10 + 9 is far from overflowing 64 bits.
        if (magnitude > kLimit) magnitude = kLimit;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double ParseDecimal(const wchar_t* text) {
    double result = 0;
    double scale = 10;
    double divisor = 1;
    for (const wchar_t* p = text; p && *p; ++p) {
        wchar_t c = *p;
        if (c >= L'0' && c <= L'9') {
            // Before the separator scale is 10 and divisor 1; after it scale is 1 and divisor
            // grows tenfold per digit: "2,5" gives 2, then 2 * 1 + 5 / 10 = 2.5.
            if (scale == 1) divisor *= 10;
            result = result * scale + (c - L'0') / divisor;
        } else if (c == L'.' || c == L',') {
            scale = 1;
        }
    }
    return result;
}

float DecimalToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

WideString FormatIniInt(int32_t value) {
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value);
    if (error != std::errc()) return WideString();
    return FromAscii(digits, end);
}

WideString FormatIniFloat(float value) {
    // The largest double needs 309 digits before the point; a float widened needs 39.
    char text[400];
    double widened = value;
    if (std::isnan(widened)) return WideString(std::signbit(widened) ? L"-nan" : L"nan");
    if (std::isinf(widened)) return WideString(widened < 0 ? L"-inf" : L"inf");
    // 0.1f widens to 0.10000000149..., which the six decimals bring back to 0.100000.
    auto [end, error] = std::to_chars(text, text + sizeof(text), widened, std::chars_format::fixed, 6);
    if (error != std::errc()) return WideString();
    return FromAscii(text, end);
}
