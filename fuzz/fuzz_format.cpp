// WideString::Format with any format string. The arguments follow the contract: each directive
// gets one of the types its flags and conversion ask for (read here the way the formatter reads
// the directive), from a small pool of awkward values. Each directive is formatted on its own.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/wide_string.h"
#include "fuzz/fuzz_input.h"

namespace {

enum class Kind { None, Int, Long, LongLong, Pointer, VoidPointer, Double, LongDouble, Wide, Narrow, Count };

struct Directive {
    size_t end = 0;  // index after the directive
    bool widthStar = false;
    bool precisionStar = false;
    Kind kind = Kind::None;
};

// The directive at text[at] == '%', read with the formatter's grammar.
Directive Read(const std::wstring& text, size_t at) {
    Directive d;
    size_t p = at + 1;
    auto c = [&](size_t i) { return i < text.size() ? text[i] : L'\0'; };
    while (c(p) == L'-' || c(p) == L'+' || c(p) == L' ' || c(p) == L'0' || c(p) == L'#') p++;
    if (c(p) == L'*') {
        d.widthStar = true;
        p++;
    } else {
        while (c(p) >= L'0' && c(p) <= L'9') p++;
    }
    if (c(p) == L'.') {
        p++;
        if (c(p) == L'*') {
            d.precisionStar = true;
            p++;
        } else {
            while (c(p) >= L'0' && c(p) <= L'9') p++;
        }
    }
    enum class Size { None, Char, Short, Long, LongLong, Int32, Pointer, Wide } size = Size::None;
    bool longDouble = false;
    for (;;) {
        if (c(p) == L'h') {
            p++;
            size = Size::Short;
            if (c(p) == L'h') p++, size = Size::Char;
        } else if (c(p) == L'l') {
            p++;
            size = Size::Long;
            if (c(p) == L'l') p++, size = Size::LongLong;
        } else if (c(p) == L'L') {
            p++;
            size = Size::LongLong;
            longDouble = true;
        } else if (c(p) == L'w') {
            p++;
            size = Size::Wide;
        } else if (c(p) == L'F' || c(p) == L'N') {
            p++;
        } else if (c(p) == L'I') {
            p++;
            if (c(p) == L'6' && c(p + 1) == L'4')
                p += 2, size = Size::LongLong;
            else if (c(p) == L'3' && c(p + 1) == L'2')
                p += 2, size = Size::Int32;
            else
                size = Size::Pointer;
        } else {
            break;
        }
    }
    const wchar_t conversion = c(p);
    if (conversion) p++;
    d.end = p;
    auto integer = [&] {
        switch (size) {
            case Size::Long: return Kind::Long;
            case Size::LongLong: return Kind::LongLong;
            case Size::Pointer: return Kind::Pointer;
            default: return Kind::Int;
        }
    };
    auto narrow = [&](bool upper) {
        if (size == Size::Short || size == Size::Char) return true;
        if (size == Size::Long || size == Size::Wide) return false;
        return upper;
    };
    switch (conversion) {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X': d.kind = integer(); break;
        case L'c':
        case L'C': d.kind = Kind::Int; break;
        case L'p': d.kind = Kind::VoidPointer; break;
        case L's': d.kind = narrow(false) ? Kind::Narrow : Kind::Wide; break;
        case L'S': d.kind = narrow(true) ? Kind::Narrow : Kind::Wide; break;
        case L'e':
        case L'E':
        case L'f':
        case L'g':
        case L'G': d.kind = longDouble ? Kind::LongDouble : Kind::Double; break;
        case L'n': d.kind = Kind::Count; break;
        default: d.kind = Kind::None; break;
    }
    return d;
}

// Widths and precisions between these make the formatter build texts of hundreds of megabytes:
// slow, and above the fuzzer's memory limit. Past the upper one the call fails without allocating.
constexpr long long kLargeNumber = 100000;
constexpr long long kRefused = 0x7FFFFFF0 / sizeof(wchar_t);

bool NumbersAreAffordable(const std::wstring& text, size_t from, size_t to) {
    for (size_t i = from; i < to;) {
        if (text[i] < L'0' || text[i] > L'9') {
            i++;
            continue;
        }
        long long value = 0;
        for (; i < to && text[i] >= L'0' && text[i] <= L'9'; i++)
            if (value <= INT_MAX) value = value * 10 + (text[i] - L'0');
        if (value > kLargeNumber && value <= kRefused) return false;
    }
    return true;
}

const int kInts[] = {0, 1, -1, 7, 255, 65536 + 5, INT_MAX, INT_MIN, 12345, -40};
const int kStars[] = {0, 3, -4, 8, 1074, INT_MAX, INT_MIN, -1};
const double kDoubles[] = {0.0,
                           -0.0,
                           1.5,
                           -3.14159,
                           1e300,
                           0.01,
                           std::numeric_limits<double>::denorm_min(),
                           DBL_MAX,
                           9.9996,
                           1e-5,
                           std::numeric_limits<double>::infinity(),
                           std::nan("")};
const wchar_t* const kWide[] = {L"abc", L"", nullptr, L"\x263A wide"};
const char* const kNarrow[] = {"narrow", "", nullptr, "\xE9t\xE9"};

template <typename... Stars>
int Call(WideString& out, const wchar_t* format, Kind kind, unsigned pick, Stars... stars) {
    long long count = 0;
    switch (kind) {
        case Kind::None: return out.Format(format, stars...);
        case Kind::Int: return out.Format(format, stars..., kInts[pick % std::size(kInts)]);
        case Kind::Long: return out.Format(format, stars..., static_cast<long>(kInts[pick % std::size(kInts)]) * 3);
        case Kind::LongLong:
            return out.Format(format, stars..., static_cast<long long>(kInts[pick % std::size(kInts)]) << (pick % 33));
        case Kind::Pointer: return out.Format(format, stars..., static_cast<ptrdiff_t>(kInts[pick % std::size(kInts)]));
        case Kind::VoidPointer: return out.Format(format, stars..., reinterpret_cast<void*>(uintptr_t{pick} << 20));
        case Kind::Double: return out.Format(format, stars..., kDoubles[pick % std::size(kDoubles)]);
        case Kind::LongDouble:
            return out.Format(format, stars..., static_cast<long double>(kDoubles[pick % std::size(kDoubles)]));
        case Kind::Wide: return out.Format(format, stars..., kWide[pick % std::size(kWide)]);
        case Kind::Narrow: return out.Format(format, stars..., kNarrow[pick % std::size(kNarrow)]);
        case Kind::Count: return out.Format(format, stars..., &count);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const unsigned seed = input.Take<uint8_t>();
    const std::wstring text = input.RestAsText();
    if (text.size() > 2000) return 0;
    // Text before the first directive, then one directive with the text after it at a time.
    size_t start = 0;
    unsigned pick = seed;
    while (start < text.size()) {
        size_t at = text.find(L'%', start);
        if (at == std::wstring::npos) at = text.size();
        size_t end = at;
        Directive d;
        if (at < text.size()) {
            d = Read(text, at);
            end = d.end;
        }
        size_t next = text.find(L'%', end);
        if (next == std::wstring::npos) next = text.size();
        if (NumbersAreAffordable(text, start, next)) {
            const std::wstring piece = text.substr(start, next - start);
            WideString out(L"before");
            const int width = kStars[pick % std::size(kStars)];
            const int precision = kStars[(pick / 8) % std::size(kStars)];
            const bool widthAffordable = width < 0 ? -static_cast<long long>(width) > kRefused || -width <= kLargeNumber
                                                   : width > kRefused || width <= kLargeNumber;
            int result = 1;
            if (!widthAffordable && d.widthStar) {
                result = -1;
            } else if (d.widthStar && d.precisionStar) {
                result = Call(out, piece.c_str(), d.kind, pick, width, precision);
            } else if (d.widthStar) {
                result = Call(out, piece.c_str(), d.kind, pick, width);
            } else if (d.precisionStar) {
                result = Call(out, piece.c_str(), d.kind, pick, precision);
            } else {
                result = Call(out, piece.c_str(), d.kind, pick);
            }
            // Either the whole text, or a failure that leaves the value as it was.
            FUZZ_CHECK(result == 1 || result == 0 || result == -1);
            if (result == 0) FUZZ_CHECK(out == WideString(L"before"));
        }
        pick = pick * 31 + 7;
        start = next;
    }
    return 0;
}
