#include <gtest/gtest.h>

#include "base/wide_string.h"
#include "platform/win.h"

TEST(WideStringWin, FromAnsiConvertsThroughTheAnsiCodePage) {
    EXPECT_TRUE(WideString::FromAnsi(nullptr).IsEmpty());
    EXPECT_TRUE(WideString::FromAnsi("").IsEmpty());
    EXPECT_EQ(WideString::FromAnsi("abc"), L"abc");

    // What the system makes of a non-ASCII byte in its own ANSI code page.
    wchar_t expected[4] = {};
    MultiByteToWideChar(CP_ACP, 0, "\xE4x", -1, expected, 4);
    WideString converted = WideString::FromAnsi("\xE4x");
    EXPECT_EQ(converted, expected);
    EXPECT_EQ(converted.Length(), 2);

    WideString assigned;
    assigned = "from ansi";
    EXPECT_EQ(assigned, L"from ansi");
}

TEST(WideStringWin, ToLowerInPlaceUsesTheSystemRulesAndLeavesCopiesAlone) {
    WideString original(L"ABC \u00C4\u00D6 Path\\File.INI");
    WideString copy = original;
    copy.ToLowerInPlace();
    EXPECT_EQ(copy, L"abc \u00E4\u00F6 path\\file.ini");
    EXPECT_EQ(original, L"ABC \u00C4\u00D6 Path\\File.INI");

    WideString empty;
    empty.ToLowerInPlace();
    EXPECT_TRUE(empty.IsEmpty());
}
