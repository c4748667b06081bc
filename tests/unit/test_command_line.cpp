#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "settings/command_line.h"

namespace {

int AsciiCompareIgnoringCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        wint_t x = std::towlower(static_cast<wint_t>(*a));
        wint_t y = std::towlower(static_cast<wint_t>(*b));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

std::wstring Text(const wchar_t* p) { return p ? std::wstring(p) : std::wstring(L"<none>"); }

struct Case {
    const wchar_t* text;
    int background;
    int exitRunning;
    const wchar_t* ini;
    const wchar_t* iniPath;
    int count;
};

TEST(CommandLine, OptionsTable) {
    const Case cases[] = {
        {L"-BG ini=my", 1, 0, L"my", L"", 2},
        {L"ini_path=\"C:\\My Files\\o.ini\"", 0, 0, L"", L"C:\\My Files\\o.ini", 1},
        {L"\"ini_path=C:\\My Files\\o.ini\"", 0, 0, L"", L"C:\\My Files\\o.ini", 1},
        {L"ini", 0, 0, L"", L"", 1},
        {L"ini=a=b", 0, 0, L"a=b", L"", 1},
        {L"ini=one ini=two", 0, 0, L"one", L"", 2},
        {L"-bg\tini=x", 0, 0, L"", L"", 1},
        {L"-bg \"ini=a b", 1, 0, L"", L"", 1},
        {L"", 0, 0, L"", L"", 0},
        {L"   -bg    ", 1, 0, L"", L"", 1},
        {L"-bg=5", 1, 0, L"", L"", 1},
        {L"INI_PATH=p ini_path=q", 0, 0, L"", L"p", 2},
        {L"-exit", 0, 1, L"", L"", 1},
        {L"-EXIT -bg", 1, 1, L"", L"", 2},
        {L"ini=a -Exit=now", 0, 1, L"a", L"", 2},
        {L"exit -exi --exit", 0, 0, L"", L"", 3},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        ArgumentTable table;
        EXPECT_EQ(SplitCommandLine(table, c.text), c.count) << "row " << i;
        CommandLineOptions options = ReadCommandLineOptions(table, AsciiCompareIgnoringCase);
        EXPECT_EQ(options.backgroundStart, c.background) << "row " << i;
        EXPECT_EQ(options.exitRunning, c.exitRunning) << "row " << i;
        EXPECT_EQ(std::wstring(options.ini.Chars()), c.ini) << "row " << i;
        EXPECT_EQ(std::wstring(options.iniPath.Chars()), c.iniPath) << "row " << i;
    }
}

TEST(CommandLine, EntriesKeepNamesValuesAndProtectedSpaces) {
    ArgumentTable table;
    ASSERT_EQ(SplitCommandLine(table, L"a=\"x y\" \"b c\" d= e"), 4);
    EXPECT_EQ(Text(table.entries[0].name), L"a");
    EXPECT_EQ(Text(table.entries[0].value), L"x y");
    EXPECT_EQ(Text(table.entries[1].name), L"b c");
    EXPECT_EQ(Text(table.entries[1].value), L"<none>");
    EXPECT_EQ(Text(table.entries[2].name), L"d");
    EXPECT_EQ(Text(table.entries[2].value), L"");
    EXPECT_EQ(Text(table.entries[3].name), L"e");
    EXPECT_EQ(table.entries[4].name, nullptr);
}

TEST(CommandLine, TabAndLineFeedJoinArgumentsAndBecomeSpaces) {
    ArgumentTable table;
    ASSERT_EQ(SplitCommandLine(table, L"a\tb c\nd"), 2);
    EXPECT_EQ(Text(table.entries[0].name), L"a b");
    EXPECT_EQ(Text(table.entries[1].name), L"c d");
}

TEST(CommandLine, AtMost256Entries) {
    std::wstring text;
    for (int i = 0; i < 300; ++i) text += L"x" + std::to_wstring(i) + L" ";
    text += L"-bg";
    ArgumentTable table;
    EXPECT_EQ(SplitCommandLine(table, text.c_str()), 256);
    EXPECT_EQ(Text(table.entries[255].name), L"x255");
    EXPECT_EQ(ReadCommandLineOptions(table, AsciiCompareIgnoringCase).backgroundStart, 0);

    std::wstring early = L"-bg " + text;
    EXPECT_EQ(SplitCommandLine(table, early.c_str()), 256);
    EXPECT_EQ(ReadCommandLineOptions(table, AsciiCompareIgnoringCase).backgroundStart, 1);
}

TEST(CommandLine, SplittingAgainReplacesEverything) {
    ArgumentTable table;
    SplitCommandLine(table, L"a b c");
    EXPECT_EQ(SplitCommandLine(table, L"z"), 1);
    EXPECT_EQ(Text(table.entries[0].name), L"z");
    EXPECT_EQ(table.entries[1].name, nullptr);
}

}  // namespace
