/*
 * Pins how WideString treats null and empty input, searches, replaces, copies, writes through a
 * raw buffer, appends and formats in the printf style. Contents are compared through Text, which
 * goes by the string's own length, so a wrong length shows up as well as a wrong character.
 * Formatting runs through a table whose rows carry their call as a function, then through separate
 * tests for very long results and extreme precisions. Two rules recur: changing one string leaves
 * its copies alone, and a Format that fails returns 0 and keeps the old contents.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "base/wide_string.h"

namespace {

// Copies Length() units instead of stopping at the first NUL, so a length that disagrees with the
// characters makes the comparison fail.
std::wstring Text(const WideString& s) { return std::wstring(s.Chars(), static_cast<size_t>(s.Length())); }

TEST(WideString, NullAndEmptyAreTheSameValue) {
    // The cast gives the null a pointer type, so that the constructor for wide text is the one
    // under test.
    WideString fromNull(static_cast<const wchar_t*>(nullptr));
    WideString fromEmpty(L"");
    WideString byDefault;
    EXPECT_EQ(fromNull.Length(), 0);
    EXPECT_TRUE(fromNull == fromEmpty);
    EXPECT_TRUE(byDefault == fromNull);
    // Chars() has to point at a terminator even for a string built from null, so callers can pass
    // it on without a check.
    EXPECT_EQ(fromNull.Chars()[0], L'\0');
    // An explicit length of 0 wins over the three characters behind the pointer.
    WideString cut(L"abc", 0);
    EXPECT_TRUE(cut.IsEmpty());
}

TEST(WideString, IndexOfTable) {
    struct Case {
        const wchar_t* sub;
        int32_t start;
        int32_t expected;
    };
    // An empty search text is found at the start position itself, up to and including the end:
    // start 3 in "abc" gives 3, start 4 gives -1. A null search text counts as empty, hence 1 for
    // start 1. A negative start finds nothing, not even the empty text, and is not moved up to 0.
    const Case cases[] = {
        {L"a", 5, -1}, {L"", 2, 2},   {L"", 3, 3},   {L"", 4, -1},     {L"b", -1, -1}, {L"", -1, -1},
        {L"c", 2, 2},  {L"a", 1, -1}, {L"bc", 0, 1}, {L"abcd", 0, -1}, {L"c", 3, -1},  {nullptr, 1, 1},
    };
    WideString value(L"abc");
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(value.IndexOf(cases[i].sub, cases[i].start), cases[i].expected) << "row " << i;
    // The match at 1 lies before the start and is skipped; the result 4 counts from the beginning
    // of the string, not from the start position.
    EXPECT_EQ(WideString(L"abcabc").IndexOf(L"bc", 2), 4);
    EXPECT_EQ(WideString(L"abcabc").LastIndexOf(L'a'), 3);
    EXPECT_EQ(WideString(L"abc").LastIndexOf(L'x'), -1);
    // The terminator is not part of the contents, so looking for NUL in an empty string finds
    // nothing.
    EXPECT_EQ(WideString().LastIndexOf(L'\0'), -1);
}

// Counts out of range are clamped, not refused: -1 gives the empty string and 100 gives the whole
// text.
TEST(WideString, PrefixBounds) {
    WideString value(L"abc");
    EXPECT_EQ(Text(value.Prefix(-1)), L"");
    EXPECT_EQ(Text(value.Prefix(0)), L"");
    EXPECT_EQ(Text(value.Prefix(2)), L"ab");
    EXPECT_EQ(Text(value.Prefix(3)), L"abc");
    EXPECT_EQ(Text(value.Prefix(100)), L"abc");
    // Prefix returns a new value; the string it was called on keeps its full text.
    EXPECT_EQ(Text(value), L"abc");
}

// Matches are taken from left to right without overlap, and the return value is the number of
// replacements. In "aaa" with "aa" to "b", the match at 0 uses two characters and the single "a"
// left cannot match, which gives "ba" and 1. An empty or null search text replaces nothing, while
// a null replacement deletes the matches.
TEST(WideString, ReplaceAllTable) {
    struct Case {
        const wchar_t* text;
        const wchar_t* oldText;
        const wchar_t* newText;
        const wchar_t* expected;
        int32_t count;
    };
    const Case cases[] = {
        {L"C:\\\\\\x", L"\\\\", L"\\", L"C:\\\\x", 1},    // a run of three leaves two
        {L"C:\\\\\\\\x", L"\\\\", L"\\", L"C:\\\\x", 2},  // a run of four gives two
        {L"a\\\\b\\\\c", L"\\\\", L"\\", L"a\\b\\c", 2},
        {L"abc", L"", L"x", L"abc", 0},
        {L"abc", nullptr, L"x", L"abc", 0},
        {L"abc", L"x", L"y", L"abc", 0},
        {L"aaa", L"a", L"", L"", 3},
        {L"aaa", L"a", nullptr, L"", 3},
        {L"aaaa", L"aa", L"b", L"bb", 2},
        {L"aaa", L"aa", L"b", L"ba", 1},
        {L"abab", L"ab", L"xyz", L"xyzxyz", 2},
        {L"a", L"a", L"aa", L"aa", 1},  // replaced text is not searched again
        {L"", L"a", L"b", L"", 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        WideString value(c.text);
        // Taken before the replacement and compared after it, so a ReplaceAll that wrote into
        // characters shared with a copy would be caught in every row.
        WideString before(value);
        EXPECT_EQ(value.ReplaceAll(c.oldText, c.newText), c.count) << "row " << i;
        EXPECT_EQ(Text(value), c.expected) << "row " << i;
        EXPECT_EQ(Text(before), c.text) << "row " << i;
    }
}

TEST(WideString, CopiesAreIndependent) {
    WideString original(L"abc");

    WideString appended(original);
    appended.Append(L"d");
    EXPECT_EQ(Text(appended), L"abcd");

    WideString replaced = original;
    // Old and new text have the same length here, so the change could be made in place; the
    // original must still read "abc" at the end of the test.
    replaced.ReplaceAll(L"b", L"B");
    EXPECT_EQ(Text(replaced), L"aBc");

    WideString written(original);
    wchar_t* buffer = written.OpenBuffer(10);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::wstring(buffer), L"abc");  // the buffer holds the current contents
    buffer[0] = L'X';
    // Index 3 held the terminator of "abc". Overwriting it is allowed because 10 units were asked
    // for, and the explicit length given to CloseBuffer then says where the text ends.
    buffer[3] = L'Y';
    written.CloseBuffer(4);
    EXPECT_EQ(Text(written), L"XbcY");

    WideString reopened(written);
    // Asking for 0 units does not cut the text: the four existing characters stay readable and
    // writable. Closing with -1 measures the length again and finds the old terminator, so it
    // stays 4.
    reopened.OpenBuffer(0)[1] = L'-';
    reopened.CloseBuffer(-1);
    EXPECT_EQ(Text(reopened), L"X-cY");
    // The write through the reopened buffer must not reach the string it was copied from.
    EXPECT_EQ(Text(written), L"XbcY");

    WideString lowered(original);
    lowered = L"other";
    EXPECT_EQ(Text(original), L"abc");

    // The source of the move is not read again; what counts is that the text arrives whole and
    // that the string it was once copied from is untouched.
    WideString moved(std::move(appended));
    EXPECT_EQ(Text(moved), L"abcd");
    EXPECT_EQ(Text(original), L"abc");
}

TEST(WideString, CloseBufferTakesLengthUpToFirstNul) {
    WideString fresh;
    wchar_t* buffer = fresh.OpenBuffer(260);
    ASSERT_NE(buffer, nullptr);
    const wchar_t path[] = L"C:\\a";
    // Five units are four characters and the NUL, which CloseBuffer(-1) needs in order to find the
    // length 4 within the 260 units.
    for (int i = 0; i < 5; ++i) buffer[i] = path[i];
    fresh.CloseBuffer(-1);
    EXPECT_EQ(fresh.Length(), 4);
    EXPECT_EQ(Text(fresh), L"C:\\a");

    // A longer old value is cut at the NUL that the writer left.
    WideString longer(L"C:\\Program Files\\Optivane");
    buffer = longer.OpenBuffer(260);
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 5; ++i) buffer[i] = path[i];
    longer.CloseBuffer(-1);
    EXPECT_EQ(Text(longer), L"C:\\a");

    // The whole capacity written: the length stops at the capacity.
    WideString full;
    buffer = full.OpenBuffer(3);
    ASSERT_NE(buffer, nullptr);
    buffer[0] = L'x';
    buffer[1] = L'y';
    // No NUL is written among the three units, so the search for the end has to stop at 3 and
    // cannot rely on finding one.
    buffer[2] = L'z';
    full.CloseBuffer(-1);
    EXPECT_EQ(Text(full), L"xyz");

    full.OpenBuffer(3);
    // A length of 0 empties the string although "xyz" is still in the buffer, and the terminator
    // has to be put back at the front.
    full.CloseBuffer(0);
    EXPECT_TRUE(full.IsEmpty());
    EXPECT_EQ(full.Chars()[0], L'\0');
}

// The argument may be the string itself or point into its characters, so Append must cope with its
// source changing or moving while it grows.
TEST(WideString, AppendsToItself) {
    WideString value(L"ab");
    value.Append(value);
    EXPECT_EQ(Text(value), L"abab");
    value.Append(value.Chars());
    EXPECT_EQ(Text(value), L"abababab");
    // At this point the text has eight characters, so the pointer covers the last two, "ab", and
    // the length becomes 10.
    value.Append(value.Chars() + 6);
    EXPECT_EQ(Text(value), L"ababababab");

    // Large enough that the storage moves while the appended text still points into it.
    WideString big(std::wstring(1000, L'q').c_str());
    // The length doubles each time: 1000, 2000, 4000, 8000, 16000.
    for (int i = 0; i < 4; ++i) big.Append(big.Chars());
    EXPECT_EQ(Text(big), std::wstring(16000, L'q'));

    WideString shared(L"xy");
    WideString copy(shared);
    // The appended text belongs to the string that the target was copied from; growing the copy
    // must neither lose that text nor alter its owner.
    copy.Append(shared.Chars());
    EXPECT_EQ(Text(copy), L"xyxy");
    EXPECT_EQ(Text(shared), L"xy");
}

TEST(WideString, Concatenations) {
    WideString a(L"ab");
    WideString b(L"cd");
    WideString empty;
    EXPECT_EQ(Text(a + b), L"abcd");
    EXPECT_EQ(Text(a + L"xy"), L"abxy");
    EXPECT_EQ(Text(L"xy" + a), L"xyab");
    EXPECT_EQ(Text(a + a), L"abab");
    EXPECT_EQ(Text(empty + b), L"cd");
    EXPECT_EQ(Text(a + empty), L"ab");
    // A null operand on either side adds nothing, just as an empty string would.
    EXPECT_EQ(Text(a + static_cast<const wchar_t*>(nullptr)), L"ab");
    EXPECT_EQ(Text(static_cast<const wchar_t*>(nullptr) + b), L"cd");
    // Concatenation builds a new value, so both operands still hold their first text after all the
    // sums above.
    EXPECT_EQ(Text(a), L"ab");
    EXPECT_EQ(Text(b), L"cd");
    EXPECT_TRUE(a + b == L"abcd");
    EXPECT_FALSE(a == b);
}

// Not NUL-terminated: %.3S must stop at the precision.
const char kUnterminated[3] = {'a', 'b', 'c'};

// One expected result of Format. The calls differ in the number and types of their arguments,
// which a plain table cannot hold, so a row stores a lambda without captures that makes the call
// on the string it is given. The source text of the arguments is kept beside it to name the row
// when it fails.
struct FormatRow {
    const char* call;
    const wchar_t* expected;
    int (*run)(WideString&);
};

// clang-format off
#define ROW(expected, ...) \
    { #__VA_ARGS__, expected, [](WideString& s) { return s.Format(__VA_ARGS__); } }
// clang-format on

// Expected texts written from the printf rules as this program applies them.
const FormatRow kFormatRows[] = {
    // The formats the program passes.
    ROW(L"-5", L"%d", -5),
    ROW(L"-3", L"-%d", 3),
    ROW(L"Profil-5", L"Profil-%d", 5),
    ROW(L"Zoom / 40 %", L"%s / %d %%", L"Zoom", 40),
    ROW(L"2) Name | 75 %", L"%d) %s | %d %%", 2, L"Name", 75),
    ROW(L"12,", L"%d,", 12),
    ROW(L"100 %", L"%d %%", 100),
    ROW(L"7=Text\n", L"%d=%s\n", 7, L"Text"),
    ROW(L"2.0 X ", L"%.1f X ", 2.0),
    ROW(L"2.500000", L"%f", 2.5),
    // Integers: flags, width, precision.
    ROW(L"   42|42   |", L"%5d|%-5d|", 42, 42),
    ROW(L"-0042", L"%05d", -42),
    ROW(L"+42  42 +42", L"%+d % d %+ d", 42, 42, 42),
    ROW(L"+0042  0042", L"%+05d % 05d", 42, 42),
    ROW(L"007 -007", L"%.3d %.3d", 7, -7),
    ROW(L"     007", L"%08.3d", 7),
    ROW(L"7       |", L"%-08d|", 7),
    ROW(L"[][     ][0]", L"[%.0d][%5.0d][%d]", 0, 0, 0),
    ROW(L"12 -12", L"%i %i", 12, -12),
    ROW(L"4294967295 4294967295", L"%u %u", 4294967295u, -1),
    ROW(L"5", L"%+u", 5u),  // the sign flags are for signed conversions only
    ROW(L"-1 5", L"%hd %hu", 65535, 65536 + 5),
    ROW(L"-1 1", L"%hhd %hhu", 255, 257),
    ROW(L"-123456 4000000000", L"%ld %lu", -123456L, 4000000000UL),
    ROW(L"9223372036854775807", L"%lld", LLONG_MAX),
    ROW(L"-9223372036854775808", L"%I64d", INT64_MIN),
    ROW(L"-9223372036854775808", L"%lld", LLONG_MIN),
    ROW(L"18446744073709551615", L"%I64u", UINT64_MAX),
    ROW(L"123456789abcdef0", L"%I64x", static_cast<int64_t>(0x123456789abcdef0)),
    ROW(L"-1", L"%Ld", -1LL),
    ROW(L"-7", L"%I32d", -7),
    ROW(L"-9 9", L"%Id %Iu", static_cast<ptrdiff_t>(-9), static_cast<size_t>(9)),
    ROW(L"1 2", L"%Fd %Nd", 1, 2),
    // Hexadecimal and octal.
    ROW(L"ff FF 0xff 0XFF", L"%x %X %#x %#X", 255, 255, 255, 255),
    ROW(L"ffffffff ffff", L"%x %hx", -1, -1),
    ROW(L"0 0 10 010", L"%#x %#o %o %#o", 0, 0, 8, 8),
    ROW(L"0", L"%#.0o", 0),
    ROW(L"0x0000ff|    0xff|0x00ff|0xff    |", L"%#08x|%#8x|%#.4x|%-#8x|", 255, 255, 255, 255),
    ROW(L"010|  010", L"%#.3o|%#5o", 8, 8),
    // Characters.
    ROW(L"A", L"%c", L'A'),
    ROW(L"\x263A", L"%c", 0x263A),
    ROW(L"b z Z", L"%C %hc %lc", 'b', 'z', L'Z'),
    ROW(L"\xE9", L"%C", static_cast<char>(0xE9)),
    ROW(L"  a|b  |", L"%3c|%-3c|", L'a', L'b'),
    // Strings.
    ROW(L"abc \x263A", L"%s %s", L"abc", L"\x263A"),
    ROW(L"   ab|ab   |", L"%5s|%-5s|", L"ab", L"ab"),
    ROW(L"ab", L"%.2s", L"abcdef"),
    ROW(L"narrow h8", L"%S %hs", "narrow", "h8"),
    ROW(L"wide ws", L"%ls %ws", L"wide", L"ws"),
    ROW(L"\xE9t\xE9", L"%S", "\xE9t\xE9"),
    ROW(L"abc", L"%.3S", kUnterminated),
    ROW(L"(null)", L"%s", static_cast<const wchar_t*>(nullptr)),
    ROW(L"(null)", L"%S", static_cast<const char*>(nullptr)),
    ROW(L"(nu|  (null)", L"%.3s|%8s", static_cast<const wchar_t*>(nullptr), static_cast<const wchar_t*>(nullptr)),
    ROW(L"abc", L"%.*s", 3, L"abcdef"),
    ROW(L"abcdef", L"%.*s", -1, L"abcdef"),
    ROW(L"ab  |   42", L"%*s|%*d", -4, L"ab", 5, 42),
    ROW(L"000ab", L"%05s", L"ab"),
    // Fixed point.
    ROW(L"    3.14|3.14    |", L"%*.*f|%*.*f|", 8, 2, 3.14159, -8, 2, 3.14159),
    ROW(L"1.500000", L"%.*f", -1, 1.5),
    ROW(L"3 3.", L"%.0f %#.0f", 2.7, 3.0),
    ROW(L"1.00", L"%.2f", 1.005),  // 1.005 is stored as 1.00499999...
    ROW(L"-00003.142", L"%010.3f", -3.14159),
    ROW(L" 1.000000 +1.000000", L"% f %+f", 1.0, 1.0),
    ROW(L"-0.000000", L"%f", -0.0),
    ROW(L"1.500000", L"%Lf", 1.5L),
    // Exponent form.
    ROW(L"1.234568e+04", L"%e", 12345.678),
    ROW(L"1.230000E-04", L"%E", 0.000123),
    ROW(L"5e+00 5.e+00", L"%.0e %#.0e", 5.0, 5.0),
    ROW(L"1.000000e+100", L"%e", 1e100),
    ROW(L"0.000000e+00", L"%e", 0.0),
    ROW(L"1.235e+04", L"%.3Le", 12346.0L),
    // General form.
    ROW(L"1e-05", L"%g", 1e-5),
    ROW(L"1.23457e+08", L"%g", 123456789.0),
    ROW(L"0.0001", L"%g", 0.0001),
    ROW(L"100000 1e+06", L"%g %g", 100000.0, 1000000.0),
    ROW(L"1E-10", L"%G", 1e-10),
    ROW(L"1.50000 1.00000e-05", L"%#g %#g", 1.5, 1e-5),
    ROW(L"0 2.5", L"%g %g", 0.0, 2.5),
    ROW(L"1e+02", L"%.0g", 123.0),
    ROW(L"10", L"%.3g", 9.9996),
    // Infinities and NaNs.
    ROW(L"inf -INF NAN nan", L"%f %E %G %g", std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::quiet_NaN()),
    ROW(L"  inf|  inf|+inf", L"%5f|%05f|%+f", std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()),
    // Pointers.
    ROW(L"0000000000001234", L"%p", reinterpret_cast<void*>(uintptr_t{0x1234})),
    ROW(L"0000000000ABCDEF", L"%p", reinterpret_cast<void*>(uintptr_t{0xABCDEF})),
    ROW(L"0000000000000000", L"%p", static_cast<void*>(nullptr)),
    ROW(L"    0000000000001234|0000000000001234    |", L"%20p|%-20p|", reinterpret_cast<void*>(uintptr_t{0x1234}),
        reinterpret_cast<void*>(uintptr_t{0x1234})),
    // Percent signs and what is not a conversion.
    ROW(L"100%", L"100%%"),
    ROW(L"50%", L"50%"),
    ROW(L"%5y|5", L"%5y|%d", 5),
    ROW(L"", L""),
};

#undef ROW

TEST(WideStringFormat, Table) {
    for (size_t i = 0; i < sizeof(kFormatRows) / sizeof(kFormatRows[0]); ++i) {
        const FormatRow& row = kFormatRows[i];
        // The old contents make it visible if Format appends to the string or leaves it unchanged,
        // even in the row whose expected text is empty.
        WideString s(L"old contents");
        // The result 1 means success and is not a character count: the row with the empty format
        // expects 1 as well.
        EXPECT_EQ(row.run(s), 1) << "row " << i << ": " << row.call;
        EXPECT_EQ(Text(s), std::wstring(row.expected)) << "row " << i << ": " << row.call;
    }
}

// %n stores the number of characters produced before it, in the integer size that its prefix
// names. "abc" gives 3; a space and the five columns of %5d bring it to 9; the bar and "xy" bring
// it to 12. The counters start at -1 so that one left unwritten is noticed.
TEST(WideStringFormat, StoresCountSoFar) {
    int count = -1;
    short shortCount = -1;
    long long longCount = -1;
    WideString s;
    EXPECT_EQ(s.Format(L"abc%n %5d%hn|%s%lln", &count, 7, &shortCount, L"xy", &longCount), 1);
    EXPECT_EQ(Text(s), L"abc     7|xy");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shortCount, 9);
    EXPECT_EQ(longCount, 12);
}

TEST(WideStringFormat, FixedPointIsCompleteAtAnyMagnitude) {
    WideString s;
    ASSERT_EQ(s.Format(L"%.20f", 1e308), 1);
    std::wstring text = Text(s);
    // 1e308 has 309 digits before the point, then come the point and 20 decimals.
    ASSERT_EQ(text.size(), 309u + 1 + 20);
    // The digits are those of the double nearest to 1e308, written out exactly, so they are not a
    // 1 followed by zeros.
    EXPECT_EQ(text.substr(0, 22), L"1000000000000000010979");
    EXPECT_EQ(text.substr(text.size() - 27), L"118336.00000000000000000000");

    ASSERT_EQ(s.Format(L"[%-400.20f]", -1e308), 1);
    text = Text(s);
    // Sign, 309 digits, point and 20 decimals make 331 characters; 69 spaces fill the width of
    // 400, and the two brackets make 402.
    ASSERT_EQ(text.size(), 402u);
    EXPECT_EQ(text.substr(0, 4), L"[-10");
    EXPECT_EQ(text.substr(text.size() - 97), L"118336.00000000000000000000" + std::wstring(69, L' ') + L"]");

    ASSERT_EQ(s.Format(L"%f", DBL_MAX), 1);
    // 309 digits, then the point and the default six decimals.
    EXPECT_EQ(s.Length(), 309 + 7);
    EXPECT_EQ(s.Chars()[0], L'1');

    // 2^-1074 has exactly 1074 decimals, the last one a 5.
    ASSERT_EQ(s.Format(L"%.1074f", std::numeric_limits<double>::denorm_min()), 1);
    text = Text(s);
    ASSERT_EQ(text.size(), 2u + 1074);
    EXPECT_EQ(text.substr(0, 2), L"0.");
    // The value is about 4.94e-324, so its first 323 decimals are zeros and the significant digits
    // begin right after them.
    EXPECT_EQ(text.substr(2 + 323, 10), L"4940656458");
    EXPECT_EQ(text.back(), L'5');

    // A width can make a long result out of a single digit, so the space needed cannot be judged
    // from the value alone.
    ASSERT_EQ(s.Format(L"%5000d", 1), 1);
    EXPECT_EQ(Text(s), std::wstring(4999, L' ') + L"1");

    std::wstring longText(100000, L'z');
    ASSERT_EQ(s.Format(L"<%s>", longText.c_str()), 1);
    EXPECT_EQ(Text(s), L"<" + longText + L">");
}

TEST(WideStringFormat, PrecisionBeyondTheExactDigitsIsZeros) {
    // Past a double's last exact digit the text goes on in zeros, for zero too.
    struct Case {
        const wchar_t* format;
        double value;
        std::wstring expected;
    };
    const std::wstring zeros3000(3000, L'0');
    const Case cases[] = {
        {L"%.3000f", 0.0, L"0." + zeros3000},
        {L"%.3000e", -0.0, L"-0." + zeros3000 + L"e+00"},
        {L"%.3000E", 0.0, L"0." + zeros3000 + L"E+00"},
        {L"%.3000f", 1.5, L"1.5" + std::wstring(2999, L'0')},
        {L"%#.3000g", 0.0, L"0." + std::wstring(2999, L'0')},
        {L"%.3000g", 0.0, L"0"},
        {L"[%-3010.3000f]", 0.0, L"[0." + zeros3000 + L"        ]"},
        {L"%03010.3000f", -0.0, L"-00000000." + zeros3000},
        // 2^-1074 has 751 significant digits, the last a 5.
        {L"%.3000e", std::numeric_limits<double>::denorm_min(), L""},
    };
    for (size_t row = 0; row < std::size(cases); row++) {
        const Case& c = cases[row];
        WideString s(L"old");
        ASSERT_EQ(s.Format(c.format, c.value), 1) << "row " << row;
        std::wstring text = Text(s);
        // An empty expected text marks the row that is checked piece by piece below, because its
        // 751 digits are not spelled out in the table.
        if (!c.expected.empty()) {
            EXPECT_EQ(text, c.expected) << "row " << row;
            continue;
        }
        // One digit, the point and 3000 decimals make 3002 characters; the exponent "e-324" adds
        // 5.
        ASSERT_EQ(text.size(), 3002u + 5) << "row " << row;
        EXPECT_EQ(text.substr(0, 12), L"4.9406564584") << "row " << row;
        // The point takes index 1, so from the second digit on, the index equals the digit's
        // number: the 751st digit is at 751 and the zeros begin at 752.
        EXPECT_EQ(text[751], L'5') << "row " << row;
        EXPECT_EQ(text.substr(752, 3002 - 752), std::wstring(3002 - 752, L'0')) << "row " << row;
        EXPECT_EQ(text.substr(3002), L"e-324") << "row " << row;
    }
}

TEST(WideStringFormat, PrecisionNearIntMax) {
    // Zeros beyond what a value can hold fail the call cleanly; trimmed %g texts are complete.
    const std::wstring exact001 = L"0.01000000000000000020816681711721685132943093776702880859375";
    struct Case {
        const char* name;
        int result;
        std::wstring expected;
        int (*run)(WideString&);
    };
    // %f, %e and %#g keep their zeros, so these precisions ask for about two thousand million
    // characters or more, and the call fails. Plain %g drops trailing zeros, so the same precision
    // gives a short text. For 0.01 the exponent is -2 and %g needs P - 1 + 2 decimals: with P =
    // 2147483647 that is 2147483648, one more than an int holds, while P = 2147483645 still fits.
    const Case cases[] = {
        {"%.5555555555f of 0", 0, L"keep", [](WideString& s) { return s.Format(L"%.5555555555f", 0.0); }},
        {"%.2147483642f of 0", 0, L"keep", [](WideString& s) { return s.Format(L"%.2147483642f", 0.0); }},
        {"%.2147483647e of -0", 0, L"keep", [](WideString& s) { return s.Format(L"%.2147483647e", -0.0); }},
        {"%#.2147483647g of 0", 0, L"keep", [](WideString& s) { return s.Format(L"%#.2147483647g", 0.0); }},
        {"%.*f of 0, INT_MAX", 0, L"keep", [](WideString& s) { return s.Format(L"%.*f", INT_MAX, 0.0); }},
        {"%.*Lf of 0, INT_MAX", 0, L"keep", [](WideString& s) { return s.Format(L"%.*Lf", INT_MAX, 0.0L); }},
        {"%.2147483647f of 1", 0, L"keep", [](WideString& s) { return s.Format(L"%.2147483647f", 1.0); }},
        {"%.2147483647g of 0", 1, L"0", [](WideString& s) { return s.Format(L"%.2147483647g", 0.0); }},
        {"%.2147483647g of 0.01", 1, exact001, [](WideString& s) { return s.Format(L"%.2147483647g", 0.01); }},
        {"%.2147483645g of 0.01", 1, exact001, [](WideString& s) { return s.Format(L"%.2147483645g", 0.01); }},
        {"%.*G of 0.001", 1, L"0.001000000000000000020816681711721685132943093776702880859375",
         [](WideString& s) { return s.Format(L"%.*G", INT_MAX, 0.001); }},
        {"%.2147483647G of 1e300", 1,
         L"100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137508044786404370444"
         L"383288387817694252323536043057564479218478670698284838720092657580373783023379478809005936895323497079994508"
         L"1119038967640880074652742780142494579258788820056842838115669472196386865459400540160",
         [](WideString& s) { return s.Format(L"%.2147483647G", 1e300); }},
    };
    for (const Case& c : cases) {
        WideString s(L"keep");
        EXPECT_EQ(c.run(s), c.result) << c.name;
        // Checked for failing rows too: there the text must still be "keep", with no partial
        // result.
        EXPECT_EQ(Text(s), c.expected) << c.name;
    }
}

TEST(WideStringFormat, FormatsItsOwnCharacters) {
    WideString s(L"abc");
    // Both arguments point into the string being written, so the result has to be complete before
    // the old characters are overwritten or released.
    ASSERT_EQ(s.Format(L"%s-%s", s.Chars(), s.Chars()), 1);
    EXPECT_EQ(Text(s), L"abc-abc");

    // Long enough that the result cannot reuse the old storage.
    WideString big(std::wstring(300, L'x').c_str());
    ASSERT_EQ(big.Format(L"%s%s", big.Chars(), big.Chars()), 1);
    EXPECT_EQ(Text(big), std::wstring(600, L'x'));

    WideString copy(s);
    // Formatting the string anew must not show through in the copy made just before.
    ASSERT_EQ(s.Format(L"%d", 9), 1);
    EXPECT_EQ(Text(copy), L"abc-abc");
}

TEST(WideStringFormat, TooLongResultLeavesTheTargetAlone) {
    WideString s(L"keep");
    // The width itself still fits an int, but the result would be too long; the call reports 0 and
    // does not shorten the text.
    EXPECT_EQ(s.Format(L"%2147483647d", 1), 0);
    EXPECT_EQ(Text(s), L"keep");
    // A negative width passed for * means left alignment with its absolute value, and the absolute
    // value of INT_MIN does not fit an int. The call has to fail here too, without using a wrapped
    // width.
    EXPECT_EQ(s.Format(L"%*d", INT_MIN, 1), 0);
    EXPECT_EQ(Text(s), L"keep");
}

}  // namespace
