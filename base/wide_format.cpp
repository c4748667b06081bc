// WideString::Format: the program's own printf, so that every build formats alike (the C libraries'
// wide printf functions disagree on %s and %S). It follows the Windows wide conventions:
//
//   %[flags][width][.precision][size]conversion
//   flags       - + blank 0 #
//   width       digits, or * from the arguments (a negative one left-justifies)
//   precision   digits, or * from the arguments (a negative one counts as none)
//   size        h hh l ll L w I I32 I64, and F N (far/near, ignored)
//   conversions d i u o x X c C s S e E f g G p n %
//
// Integers: h short, hh char, l long (what the caller's compiler calls long: 32 bits on Windows,
// 64 on Linux), ll, L and I64 64 bits, I32 32 bits, I pointer-sized.
// Text: %s and %c are wide, %S and %C 8-bit; h makes either 8-bit, l and w make either wide. An 8-bit
// unit is taken as the code unit of the same value (0..255): this file cannot reach the system code
// page, and the program passes only ASCII through %S. A null string prints as "(null)", cut by the
// precision like any string.
// Floating point: exact and complete at any magnitude and precision; exponents have at least two
// digits; infinities and NaNs print as "inf" and "nan" ("INF" and "NAN" for E and G) with the sign
// of the value and the + and blank flags, padded with blanks only.
// The 0 flag pads with zeros after any sign or 0x prefix, for every conversion but infinities and
// NaNs; it is ignored with - and, for integers, with a precision.
// %p prints 16 upper-case hexadecimal digits. %n stores the count so far (short with h, long with l,
// 64 bits with ll, L or I64, int otherwise).
// A directive with an unknown conversion is copied to the output as it stands.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "base/wide_string.h"

namespace {

// The longest value a WideString can hold.
constexpr size_t kMaxUnits = 0x7FFFFFF0 / sizeof(wchar_t);

// The text being built: grows as needed and remembers when memory ran out.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (m_text != m_local) std::free(m_text);
    }

    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    size_t Length() const { return m_length; }
    const wchar_t* Text() const { return m_text; }

    void Put(wchar_t unit) {
        if (Reserve(1)) m_text[m_length++] = unit;
    }
    void Repeat(wchar_t unit, size_t count) {
        if (!Reserve(count)) return;
        for (size_t i = 0; i < count; ++i) m_text[m_length + i] = unit;
        m_length += count;
    }
    void Write(const wchar_t* text, size_t count) {
        if (!Reserve(count)) return;
        std::memcpy(m_text + m_length, text, count * sizeof(wchar_t));
        m_length += count;
    }
    // 8-bit units (ASCII digits or a %S text) widen to the code unit of the same value.
    void Write(const char* text, size_t count) {
        if (!Reserve(count)) return;
        for (size_t i = 0; i < count; ++i) m_text[m_length + i] = static_cast<unsigned char>(text[i]);
        m_length += count;
    }

private:
    bool Reserve(size_t more) {
        if (m_failed) return false;
        if (more > kMaxUnits - m_length) {
            m_failed = true;
            return false;
        }
        size_t needed = m_length + more;
        if (needed <= m_capacity) return true;
        size_t capacity = m_capacity * 2;
        if (capacity < needed) capacity = needed;
        if (capacity > kMaxUnits) capacity = kMaxUnits;
        void* memory = std::malloc(capacity * sizeof(wchar_t));
        if (!memory) {
            m_failed = true;
            return false;
        }
        wchar_t* text = static_cast<wchar_t*>(memory);
        std::memcpy(text, m_text, m_length * sizeof(wchar_t));
        if (m_text != m_local) std::free(m_text);
        m_text = text;
        m_capacity = capacity;
        return true;
    }

    wchar_t m_local[256];
    wchar_t* m_text = m_local;
    size_t m_length = 0;
    size_t m_capacity = sizeof(m_local) / sizeof(m_local[0]);
    bool m_failed = false;
};

// A char array on the stack, or on the heap when the conversion needs more; growing keeps the contents.
class CharBuffer {
public:
    CharBuffer() = default;
    CharBuffer(const CharBuffer&) = delete;
    CharBuffer& operator=(const CharBuffer&) = delete;
    ~CharBuffer() {
        if (m_text != m_local) std::free(m_text);
    }

    char* Begin() { return m_text; }
    char* End() { return m_text + m_size; }
    bool Resize(size_t size) {
        if (size <= m_size) return true;
        void* memory = std::malloc(size);
        if (!memory) return false;
        std::memcpy(memory, m_text, m_size);
        if (m_text != m_local) std::free(m_text);
        m_text = static_cast<char*>(memory);
        m_size = size;
        return true;
    }

private:
    char m_local[512];
    char* m_text = m_local;
    size_t m_size = sizeof(m_local);
};

enum class Size { None, Char, Short, Long, LongLong, Int32, Pointer, Wide };

struct Directive {
    bool left = false;
    bool plus = false;
    bool blank = false;
    bool zero = false;
    bool alternate = false;
    size_t width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::None;
    bool longDouble = false;
};

// A va_list behind a pointer, so that helpers can take arguments from it on every ABI.
struct Arguments {
    va_list list;
};

int ReadNumber(const wchar_t*& p) {
    int64_t value = 0;
    while (*p >= L'0' && *p <= L'9') {
        if (value < INT_MAX) value = value * 10 + (*p - L'0');
        ++p;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Writes prefix, zeros and body into a field of item.width, padded as the flags ask.
template <typename Unit>
void WriteField(Output& out, const Directive& item, const char* prefix, size_t prefixLength, size_t zeros,
                const Unit* body, size_t bodyLength, bool zeroPad) {
    size_t used = prefixLength + zeros + bodyLength;
    size_t pad = item.width > used ? item.width - used : 0;
    if (item.left) {
        out.Write(prefix, prefixLength);
        out.Repeat(L'0', zeros);
        out.Write(body, bodyLength);
        out.Repeat(L' ', pad);
    } else if (zeroPad) {
        out.Write(prefix, prefixLength);
        out.Repeat(L'0', zeros + pad);
        out.Write(body, bodyLength);
    } else {
        out.Repeat(L' ', pad);
        out.Write(prefix, prefixLength);
        out.Repeat(L'0', zeros);
        out.Write(body, bodyLength);
    }
}

uint64_t TakeUnsigned(Arguments& args, const Directive& item) {
    switch (item.size) {
        case Size::Char: return static_cast<unsigned char>(va_arg(args.list, unsigned int));
        case Size::Short: return static_cast<unsigned short>(va_arg(args.list, unsigned int));
        case Size::Long: return va_arg(args.list, unsigned long);
        case Size::LongLong: return va_arg(args.list, unsigned long long);
        case Size::Pointer: return va_arg(args.list, size_t);
        default: return va_arg(args.list, unsigned int);
    }
}

int64_t TakeSigned(Arguments& args, const Directive& item) {
    switch (item.size) {
        case Size::Char: return static_cast<signed char>(va_arg(args.list, int));
        case Size::Short: return static_cast<short>(va_arg(args.list, int));
        case Size::Long: return va_arg(args.list, long);
        case Size::LongLong: return va_arg(args.list, long long);
        case Size::Pointer: return va_arg(args.list, ptrdiff_t);
        default: return va_arg(args.list, int);
    }
}

void FormatInteger(Output& out, const Directive& item, wchar_t conversion, Arguments& args) {
    bool isSigned = conversion == L'd' || conversion == L'i';
    uint64_t magnitude;
    bool negative = false;
    if (isSigned) {
        int64_t value = TakeSigned(args, item);
        negative = value < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    } else {
        magnitude = TakeUnsigned(args, item);
    }

    unsigned base = conversion == L'o' ? 8 : (conversion == L'x' || conversion == L'X') ? 16 : 10;
    const char* digitSet = conversion == L'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    size_t count = 0;
    for (uint64_t v = magnitude; v; v /= base) digits[sizeof(digits) - 1 - count++] = digitSet[v % base];
    if (magnitude == 0 && item.precision != 0) digits[sizeof(digits) - 1 - count++] = '0';
    const char* body = digits + sizeof(digits) - count;

    size_t zeros = item.precision > 0 && static_cast<size_t>(item.precision) > count
                       ? static_cast<size_t>(item.precision) - count
                       : 0;
    // '#' with o makes the first digit a zero.
    if (item.alternate && base == 8 && zeros == 0 && (count == 0 || body[0] != '0')) zeros = 1;

    char prefix[2];
    size_t prefixLength = 0;
    if (negative)
        prefix[prefixLength++] = '-';
    else if (isSigned && item.plus)
        prefix[prefixLength++] = '+';
    else if (isSigned && item.blank)
        prefix[prefixLength++] = ' ';
    if (item.alternate && base == 16 && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conversion == L'X' ? 'X' : 'x';
    }
    bool zeroPad = item.zero && !item.left && item.precision < 0;
    WriteField(out, item, prefix, prefixLength, zeros, body, count, zeroPad);
}

void FormatPointer(Output& out, const Directive& item, Arguments& args) {
    uint64_t value = reinterpret_cast<uintptr_t>(va_arg(args.list, void*));
    char digits[16];
    for (int i = 15; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
    WriteField(out, item, "", 0, 0, digits, sizeof(digits), false);
}

// Text arguments: wide unless an 8-bit size or conversion says otherwise.
bool IsNarrow(const Directive& item, bool upperConversion) {
    if (item.size == Size::Short || item.size == Size::Char) return true;
    if (item.size == Size::Long || item.size == Size::Wide) return false;
    return upperConversion;
}

template <typename Unit>
size_t BoundedLength(const Unit* text, int precision) {
    size_t n = 0;
    if (precision < 0) {
        while (text[n]) ++n;
    } else {
        while (n < static_cast<size_t>(precision) && text[n]) ++n;
    }
    return n;
}

void FormatString(Output& out, const Directive& item, bool upperConversion, Arguments& args) {
    bool zeroPad = item.zero && !item.left;
    if (IsNarrow(item, upperConversion)) {
        const char* text = va_arg(args.list, const char*);
        if (!text) text = "(null)";
        WriteField(out, item, "", 0, 0, text, BoundedLength(text, item.precision), zeroPad);
    } else {
        const wchar_t* text = va_arg(args.list, const wchar_t*);
        if (!text) text = L"(null)";
        WriteField(out, item, "", 0, 0, text, BoundedLength(text, item.precision), zeroPad);
    }
}

void FormatChar(Output& out, const Directive& item, bool upperConversion, Arguments& args) {
    int value = va_arg(args.list, int);
    wchar_t unit = IsNarrow(item, upperConversion) ? static_cast<unsigned char>(value) : static_cast<wchar_t>(value);
    WriteField(out, item, "", 0, 0, &unit, 1, item.zero && !item.left);
}

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Digits past these are zeros for every value of the type, so std::to_chars is never asked for
// more and the rest are written here: no decimal of a finite value lies beyond that of the
// smallest subnormal, 2^-(digits - min_exponent), and no significant digit beyond those decimals
// and the integer digits.
template <typename Real>
constexpr int kExactDecimals = std::numeric_limits<Real>::digits - std::numeric_limits<Real>::min_exponent;
template <typename Real>
constexpr int kExactDigits = kExactDecimals<Real> + std::numeric_limits<Real>::max_exponent10 + 1;

// One std::to_chars call into a buffer sized first for the longest text it can give (sign,
// integer digits, point, the precision, exponent): the library is never handed a buffer it could
// overrun, whatever it reports.
template <typename Real>
bool ToChars(CharBuffer& buffer, Real value, std::chars_format form, int precision, size_t& length) {
    size_t longest = static_cast<size_t>(precision) + std::numeric_limits<Real>::max_exponent10 + 16;
    if (!buffer.Resize(longest)) return false;
    std::to_chars_result result = std::to_chars(buffer.Begin(), buffer.Begin() + longest, value, form, precision);
    if (result.ec != std::errc()) return false;
    length = static_cast<size_t>(result.ptr - buffer.Begin());
    return true;
}

// Exponent of a scientific text ("1.5e+07" gives 7).
int ExponentOf(const char* text, size_t length) {
    const char* e = static_cast<const char*>(std::memchr(text, 'e', length));
    if (!e) return 0;
    const char* p = e + 1;
    bool negative = *p == '-';
    ++p;
    int value = 0;
    for (; p < text + length; ++p) value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

// A real number's field: prefix, the digits up to any exponent, zeros, the exponent.
void WriteRealField(Output& out, const Directive& item, const char* prefix, size_t prefixLength, const char* head,
                    size_t headLength, size_t zeros, const char* tail, size_t tailLength) {
    size_t used = prefixLength + headLength + zeros + tailLength;
    size_t pad = item.width > used ? item.width - used : 0;
    bool zeroPad = item.zero && !item.left;
    if (!item.left && !zeroPad) out.Repeat(L' ', pad);
    out.Write(prefix, prefixLength);
    if (zeroPad) out.Repeat(L'0', pad);
    out.Write(head, headLength);
    out.Repeat(L'0', zeros);
    out.Write(tail, tailLength);
    if (item.left) out.Repeat(L' ', pad);
}

template <typename Real>
void FormatReal(Output& out, const Directive& item, wchar_t conversion, Real value) {
    bool upper = conversion == L'E' || conversion == L'G';
    bool negative = std::signbit(value);
    char prefix[1];
    size_t prefixLength = 0;
    if (negative)
        prefix[prefixLength++] = '-';
    else if (item.plus)
        prefix[prefixLength++] = '+';
    else if (item.blank)
        prefix[prefixLength++] = ' ';
    Real magnitude = negative ? -value : value;

    if (std::isinf(magnitude) || std::isnan(magnitude)) {
        const char* text = std::isinf(magnitude) ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan");
        WriteField(out, item, prefix, prefixLength, 0, text, 3, false);
        return;
    }

    // Digits wanted after the point (fixed) or after the first digit (scientific), in 64 bits: %g
    // with a precision near INT_MAX asks for more than an int holds.
    int64_t precision = item.precision < 0 ? 6 : item.precision;
    int64_t wanted = precision;
    std::chars_format form = conversion == L'f' ? std::chars_format::fixed : std::chars_format::scientific;
    bool trim = false;
    CharBuffer buffer;
    size_t length = 0;
    if (conversion == L'g' || conversion == L'G') {
        // Scientific when the exponent (after rounding to the precision) is below -4 or not below
        // the precision, else fixed; trailing zeros go unless '#' keeps them.
        if (precision == 0) precision = 1;
        int digits = static_cast<int>(std::min<int64_t>(precision - 1, kExactDigits<Real>));
        if (!ToChars(buffer, magnitude, std::chars_format::scientific, digits, length)) {
            out.Fail();
            return;
        }
        int exponent = ExponentOf(buffer.Begin(), length);
        if (exponent >= -4 && exponent < precision) {
            form = std::chars_format::fixed;
            wanted = precision - 1 - exponent;
        } else {
            wanted = precision - 1;
        }
        trim = !item.alternate;
    }
    int exact = form == std::chars_format::fixed ? kExactDecimals<Real> : kExactDigits<Real>;
    int given = static_cast<int>(std::min<int64_t>(wanted, exact));
    size_t zeros = static_cast<size_t>(wanted - given);
    if (!ToChars(buffer, magnitude, form, given, length)) {
        // Only a conversion buffer that could not be had ends here.
        out.Fail();
        return;
    }

    char* text = buffer.Begin();
    if (trim) {
        zeros = 0;
        char* point = static_cast<char*>(std::memchr(text, '.', length));
        if (point) {
            char* e = static_cast<char*>(std::memchr(text, 'e', length));
            char* end = e ? e : text + length;
            char* cut = end;
            while (cut[-1] == '0') --cut;
            if (cut - 1 == point) --cut;
            std::memmove(cut, end, static_cast<size_t>(text + length - end));
            length -= static_cast<size_t>(end - cut);
        }
    }
    if (item.alternate && !std::memchr(text, '.', length)) {
        // '#' always shows the point: before the exponent, or at the end (the buffer has room).
        char* e = static_cast<char*>(std::memchr(text, 'e', length));
        size_t at = e ? static_cast<size_t>(e - text) : length;
        std::memmove(text + at + 1, text + at, length - at);
        text[at] = '.';
        ++length;
    }
    if (upper)
        for (size_t i = 0; i < length; ++i) text[i] = ToUpper(text[i]);
    const char* e = static_cast<const char*>(std::memchr(text, upper ? 'E' : 'e', length));
    size_t headLength = e ? static_cast<size_t>(e - text) : length;
    WriteRealField(out, item, prefix, prefixLength, text, headLength, zeros, text + headLength, length - headLength);
}

void StoreCount(const Directive& item, size_t count, Arguments& args) {
    switch (item.size) {
        case Size::Char: *va_arg(args.list, signed char*) = static_cast<signed char>(count); break;
        case Size::Short: *va_arg(args.list, short*) = static_cast<short>(count); break;
        case Size::Long: *va_arg(args.list, long*) = static_cast<long>(count); break;
        case Size::LongLong: *va_arg(args.list, long long*) = static_cast<long long>(count); break;
        case Size::Pointer: *va_arg(args.list, ptrdiff_t*) = static_cast<ptrdiff_t>(count); break;
        default: *va_arg(args.list, int*) = static_cast<int>(count); break;
    }
}

// Reads the size prefix at p; returns false when p holds none.
bool ReadSize(const wchar_t*& p, Directive& item) {
    switch (*p) {
        case L'h':
            ++p;
            item.size = Size::Short;
            if (*p == L'h') {
                ++p;
                item.size = Size::Char;
            }
            return true;
        case L'l':
            ++p;
            item.size = Size::Long;
            if (*p == L'l') {
                ++p;
                item.size = Size::LongLong;
            }
            return true;
        case L'L':
            ++p;
            item.size = Size::LongLong;
            item.longDouble = true;
            return true;
        case L'w':
            ++p;
            item.size = Size::Wide;
            return true;
        case L'F':
        case L'N': ++p; return true;
        case L'I':
            ++p;
            if (p[0] == L'6' && p[1] == L'4') {
                p += 2;
                item.size = Size::LongLong;
            } else if (p[0] == L'3' && p[1] == L'2') {
                p += 2;
                item.size = Size::Int32;
            } else {
                item.size = Size::Pointer;
            }
            return true;
        default: return false;
    }
}

void FormatAll(Output& out, const wchar_t* format, Arguments& args) {
    const wchar_t* p = format;
    while (*p && !out.Failed()) {
        if (*p != L'%') {
            const wchar_t* run = p;
            while (*p && *p != L'%') ++p;
            out.Write(run, static_cast<size_t>(p - run));
            continue;
        }
        const wchar_t* directive = p++;
        Directive item;
        for (;; ++p) {
            if (*p == L'-')
                item.left = true;
            else if (*p == L'+')
                item.plus = true;
            else if (*p == L' ')
                item.blank = true;
            else if (*p == L'0')
                item.zero = true;
            else if (*p == L'#')
                item.alternate = true;
            else
                break;
        }
        if (*p == L'*') {
            ++p;
            int width = va_arg(args.list, int);
            if (width < 0) {
                item.left = true;
                item.width = width == INT_MIN ? static_cast<size_t>(INT_MAX) + 1 : static_cast<size_t>(-width);
            } else {
                item.width = static_cast<size_t>(width);
            }
        } else {
            item.width = static_cast<size_t>(ReadNumber(p));
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++p;
                int precision = va_arg(args.list, int);
                item.precision = precision < 0 ? -1 : precision;
            } else {
                item.precision = ReadNumber(p);
            }
        }
        while (ReadSize(p, item)) {
        }

        wchar_t conversion = *p;
        if (conversion) ++p;
        switch (conversion) {
            case L'd':
            case L'i':
            case L'u':
            case L'o':
            case L'x':
            case L'X': FormatInteger(out, item, conversion, args); break;
            case L'p': FormatPointer(out, item, args); break;
            case L's': FormatString(out, item, false, args); break;
            case L'S': FormatString(out, item, true, args); break;
            case L'c': FormatChar(out, item, false, args); break;
            case L'C': FormatChar(out, item, true, args); break;
            case L'e':
            case L'E':
            case L'f':
            case L'g':
            case L'G':
                if (item.longDouble)
                    FormatReal(out, item, conversion, va_arg(args.list, long double));
                else
                    FormatReal(out, item, conversion, va_arg(args.list, double));
                break;
            case L'n': StoreCount(item, out.Length(), args); break;
            case L'%': out.Put(L'%'); break;
            default: out.Write(directive, static_cast<size_t>(p - directive)); break;
        }
    }
}

}  // namespace

int WideString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int result = FormatV(format, args);
    va_end(args);
    return result;
}

int WideString::FormatV(const wchar_t* format, va_list args) {
    // Built apart and swapped in at the end: an argument may be this value's own characters.
    Output out;
    Arguments arguments;
    va_copy(arguments.list, args);
    if (format) FormatAll(out, format, arguments);
    va_end(arguments.list);
    if (out.Failed()) return 0;
    WideString result(out.Text(), static_cast<int32_t>(out.Length()));
    if (result.Length() != static_cast<int32_t>(out.Length())) return 0;
    *this = std::move(result);
    return 1;
}
