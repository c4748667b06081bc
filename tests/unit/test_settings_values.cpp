// The value forms of the settings file, profile section names and the path rules of its choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "settings/autostart_entry.h"
#include "settings/lens_settings.h"
#include "settings/profile.h"
#include "settings/settings_path.h"
#include "settings/value_forms.h"

namespace {

std::wstring S(const WideString& value) { return std::wstring(value.Chars(), static_cast<size_t>(value.Length())); }

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(ValueForms, IntegerReadTable) {
    struct Case {
        const wchar_t* text;
        int32_t expected;
    };
    const Case cases[] = {
        {L"600", 600},
        {L"12abc", 12},
        {L"abc", 0},
        {L" -40", -40},
        {L"\t\r\n+7", 7},
        {L"-", 0},
        {L"- 5", 0},
        {L"1,5", 1},
        {L"0x10", 0},
        {L"007", 7},
        {L"2147483647", kMax},
        {L"2147483648", kMax},
        {L"99999999999999999999999999", kMax},
        {L"-2147483648", kMin},
        {L"-2147483649", kMin},
        {L"-99999999999999999999999999", kMin},
        {L"", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ParseIniInt(cases[i].text), cases[i].expected) << "row " << i;
    EXPECT_EQ(ParseIniInt(nullptr), 0);
}

TEST(ValueForms, ParseDecimalTable) {
    struct Case {
        const wchar_t* text;
        double expected;
    };
    const Case cases[] = {
        {L"2.500000", 2.5}, {L"2,5", 2.5},     {L"1,5", 1.5},  {L"-1.5", 1.5},   {L"-3", 3},
        {L"1e3", 13},       {L"1.2.3", 1.23},  {L"abc", 0},    {L"", 0},         {L"2.000000", 2},
        {L"16", 16},        {L" 4 . 5 ", 4.5}, {L".25", 0.25}, {L"1,2,5", 1.25},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(ParseDecimal(cases[i].text), cases[i].expected) << "row " << i;
    EXPECT_EQ(ParseDecimal(nullptr), 0);
}

TEST(ValueForms, IntegerWriteTable) {
    struct Case {
        int32_t value;
        const wchar_t* text;
    };
    const Case cases[] = {{0, L"0"}, {600, L"600"}, {-40, L"-40"}, {kMax, L"2147483647"}, {kMin, L"-2147483648"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(S(FormatIniInt(cases[i].value)), cases[i].text) << "row " << i;
        EXPECT_EQ(ParseIniInt(FormatIniInt(cases[i].value)), cases[i].value) << "row " << i;
    }
}

TEST(ValueForms, DecimalWriteHasSixDecimalsAndEveryDigit) {
    struct Case {
        float value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {2.5f, L"2.500000"},
        {2.0f, L"2.000000"},
        {1.1f, L"1.100000"},
        {0.0f, L"0.000000"},
        {-0.0f, L"-0.000000"},
        {-3.25f, L"-3.250000"},
        {16.0f, L"16.000000"},
        {1e-7f, L"0.000000"},
        {6e-7f, L"0.000001"},
        {1e10f, L"10000000000.000000"},
        // The largest float: all 39 digits, no exponent.
        {std::numeric_limits<float>::max(), L"340282346638528859811704183484516925440.000000"},
        {std::numeric_limits<float>::infinity(), L"inf"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(S(FormatIniFloat(cases[i].value)), cases[i].text) << "row " << i;
}

TEST(ValueForms, DecimalRoundTripThroughTheFileForms) {
    const float zooms[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.75f, 8.0f, 16.0f, 4.1f};
    for (size_t i = 0; i < std::size(zooms); ++i)
        EXPECT_EQ(DecimalToFloat(ParseDecimal(FormatIniFloat(zooms[i]))), zooms[i]) << "row " << i;
}

TEST(ValueForms, NarrowingBeyondTheFloatRangeGivesInfinity) {
    EXPECT_EQ(DecimalToFloat(1e39), std::numeric_limits<float>::infinity());
    EXPECT_EQ(DecimalToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(DecimalToFloat(2.5), 2.5f);
    // A text of 50 digits parses to a finite double far beyond the float range.
    EXPECT_TRUE(std::isinf(DecimalToFloat(ParseDecimal(L"99999999999999999999999999999999999999999999999999"))));
}

TEST(ProfileNames, SectionsAndCaptions) {
    const wchar_t* sections[] = {L"Program", L"Profil-1", L"Profil-2", L"Profil-3", L"Profil-4", L"Profil-5"};
    for (int n = 0; n < kProfileCount; ++n) {
        EXPECT_EQ(S(ProfileSection(n)), sections[n]) << "profile " << n;
        if (n > 0) EXPECT_EQ(S(ProfileCaption(WideString(L"Profile"), n)), L"Profile-" + std::to_wstring(n));
    }
    const int clamps[][2] = {{-1, 0}, {kMin, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {9, 5}, {kMax, 5}};
    for (size_t i = 0; i < std::size(clamps); ++i) EXPECT_EQ(ClampProfile(clamps[i][0]), clamps[i][1]) << "row " << i;
}

TEST(SettingsPath, CommandLineCandidateTable) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* ini;
        const wchar_t* iniPath;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Apps\\Lens", L"mine", L"", L"C:\\Apps\\Lens\\mine.ini"},
        {L"C:\\Apps\\Lens", L"sub\\my.INI", L"", L"C:\\Apps\\Lens\\sub\\my.INI"},
        {L"C:\\Apps\\Lens", L"\\lead.ini", L"", L"C:\\Apps\\Lens\\lead.ini"},
        {L"C:\\Apps\\Lens", L"a\\\\\\b.ini", L"", L"C:\\Apps\\Lens\\a\\\\b.ini"},
        // A full path is still put behind the program folder.
        {L"C:\\Apps\\Lens", L"D:\\x\\y.ini", L"", L"C:\\Apps\\Lens\\D:\\x\\y.ini"},
        // Three code units or fewer count as absent.
        {L"C:\\Apps\\Lens", L"abc", L"", L""},
        {L"C:\\Apps\\Lens", L"my", L"", L""},
        {L"C:\\Apps\\Lens", L"abc", L"D:\\Other\\o", L"D:\\Other\\o.ini"},
        {L"C:\\Apps\\Lens", L"", L"abc", L""},
        {L"C:\\Apps\\Lens", L"", L"", L""},
        // "ini" wins over "ini_path".
        {L"C:\\Apps\\Lens", L"first", L"D:\\second.ini", L"C:\\Apps\\Lens\\first.ini"},
        // "ini_path" is taken unchanged, doubled backslashes included; only ".ini" may be added.
        {L"C:\\Apps\\Lens", L"", L"D:\\\\x\\settings", L"D:\\\\x\\settings.ini"},
        {L"C:\\Apps\\Lens", L"", L"D:\\x\\my.cfg", L"D:\\x\\my.cfg.ini"},
        {L"C:\\Apps\\Lens", L"", L"D:\\x.d\\conf", L"D:\\x.d\\conf.ini"},
        {L"C:\\Apps\\Lens", L"", L"D:\\x\\my.Ini", L"D:\\x\\my.Ini"},
        {L"C:\\Apps\\Lens", L"", L"D:\\x\\my.inix", L"D:\\x\\my.inix.ini"},
        {L"C:\\Apps\\Lens", L"", L"D:\\x\\my.", L"D:\\x\\my..ini"},
        // A program on a network share: the share's leading pair survives the collapse.
        {L"\\\\server\\share\\Lens", L"mine", L"", L"\\\\server\\share\\Lens\\mine.ini"},
        {L"\\\\server\\share\\Lens", L"\\sub\\\\mine.ini", L"", L"\\\\server\\share\\Lens\\sub\\mine.ini"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(S(CommandLineCandidate(WideString(c.folder), WideString(c.ini), WideString(c.iniPath))), c.expected)
            << "row " << i;
    }
}

TEST(SettingsPath, CollapseSparesOnlyALeadingPair) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"\\\\server\\share\\\\x", L"\\\\server\\share\\x"},
        {L"C:\\a\\\\b\\\\\\c\\\\\\\\d", L"C:\\a\\b\\\\c\\\\d"},
        {L"\\single", L"\\single"},
        {L"\\\\", L"\\\\"},
        {L"", L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(S(CollapseBackslashes(WideString(cases[i].path))), cases[i].expected) << "row " << i;
}

TEST(SettingsPath, TemporaryFolderTest) {
    struct Case {
        const wchar_t* program;
        const wchar_t* temp;
        bool inside;
    };
    const Case cases[] = {
        {L"c:\\users\\u\\temp\\x", L"c:\\users\\u\\temp\\", true},
        {L"c:\\users\\u\\temp", L"c:\\users\\u\\temp\\", true},
        {L"c:\\users\\u\\temp\\\\deep\\er", L"c:\\users\\u\\temp", true},
        {L"c:\\users\\u\\temporary", L"c:\\users\\u\\temp\\", false},
        {L"c:\\users\\u", L"c:\\users\\u\\temp\\", false},
        {L"d:\\users\\u\\temp\\x", L"c:\\users\\u\\temp\\", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(RunsInside(FolderComparisonText(WideString(c.program)), FolderComparisonText(WideString(c.temp))),
                  c.inside)
            << "row " << i;
    }
}

TEST(SettingsPath, DefaultAndAppDataFiles) {
    EXPECT_EQ(S(ProgramFolderFile(WideString(L"C:\\Apps\\Lens"))), L"C:\\Apps\\Lens\\Optivane.ini");
    EXPECT_EQ(S(AppDataFolder(WideString(L"C:\\Users\\u\\AppData\\Roaming"))),
              L"C:\\Users\\u\\AppData\\Roaming\\Optivane");
    EXPECT_EQ(S(AppDataFile(WideString(L"C:\\Users\\u\\AppData\\Roaming"))),
              L"C:\\Users\\u\\AppData\\Roaming\\Optivane\\Optivane.ini");
}

TEST(Autostart, CommandQuotesTheWholePath) {
    EXPECT_EQ(S(AutostartCommand(WideString(L"C:\\Program Files\\Optivane\\Optivane.exe"))),
              L"\"C:\\Program Files\\Optivane\\Optivane.exe\" -bg");
    std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\Optivane.exe";
    EXPECT_EQ(S(AutostartCommand(WideString(longPath.c_str()))), L"\"" + longPath + L"\" -bg");
}

}  // namespace

TEST(LensSettingsValues, PictureOptionsOutOfRangeReadAsTheDefault) {
    const struct {
        int smoothing, colorFilter;
        int expectedSmoothing, expectedFilter;
    } rows[] = {
        {0, 0, 0, 0},   {1, 3, 1, 3},  {2, 4, 0, 0},
        {-1, -1, 0, 0}, {1, 2, 1, 2},  {0, 1, 0, 1},
        {7, 0, 0, 0},   {1, 99, 1, 0}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LensSettings stored;
        stored.smoothing = rows[i].smoothing;
        stored.colorFilter = rows[i].colorFilter;
        stored.zoom = 5.0f;
        const LensSettings known = WithKnownValues(stored);
        EXPECT_EQ(known.smoothing, rows[i].expectedSmoothing) << "row " << i;
        EXPECT_EQ(known.colorFilter, rows[i].expectedFilter) << "row " << i;
        EXPECT_EQ(known.zoom, 5.0f) << "row " << i;  // the other keys are not touched
    }
}

// The docked band is 0 or 1, and a file that asks for full screen as well gets full screen alone.
TEST(LensSettingsValues, DockedOutOfRangeOrWithFullScreenReadsAsOff) {
    const struct {
        int docked, fullScreen;
        int expectedDocked, expectedFullScreen;
    } rows[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 0}, {-1, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LensSettings stored;
        stored.docked = rows[i].docked;
        stored.fullScreen = rows[i].fullScreen;
        stored.cy = 200;
        const LensSettings known = WithKnownValues(stored);
        EXPECT_EQ(known.docked, rows[i].expectedDocked) << "row " << i;
        EXPECT_EQ(known.fullScreen, rows[i].expectedFullScreen) << "row " << i;
        EXPECT_EQ(known.cy, 200) << "row " << i;
    }
}

TEST(LensSettingsValues, ShapeCrosshairAndPointerOutOfRangeReadAsTheDefault) {
    const struct {
        int shape, crosshair, pointer;
        int expectedShape, expectedCrosshair, expectedPointer;
    } rows[] = {{0, 0, 0, 0, 0, 0},
                {1, 1, 1, 1, 1, 1},
                {2, 2, 2, 0, 0, 0},
                {-1, -1, -1, 0, 0, 0},
                {1, 0, 1, 1, 0, 1},
                {0, 1, 0, 0, 1, 0},
                {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 3, 0, 0, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LensSettings stored;
        stored.shape = rows[i].shape;
        stored.crosshair = rows[i].crosshair;
        stored.pointer = rows[i].pointer;
        stored.colorFilter = 2;
        const LensSettings known = WithKnownValues(stored);
        EXPECT_EQ(known.shape, rows[i].expectedShape) << "row " << i;
        EXPECT_EQ(known.crosshair, rows[i].expectedCrosshair) << "row " << i;
        EXPECT_EQ(known.pointer, rows[i].expectedPointer) << "row " << i;
        EXPECT_EQ(known.colorFilter, 2) << "row " << i;
    }
}
