// The application shell's portable decisions: the tray rectangle, the tray's mouse events, the help
// screen's measures and its text.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "app/help.h"
#include "app/system_tray.h"
#include "app/tray_event.h"
#include "lang/language_archive.h"

namespace {

// The rectangles are compared inside EXPECT_TRUE, which would report no more than "false", so the
// failure message gets its numbers from here.
std::string Show(const PixelRect& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

// The order of the rules is notify area, taskbar position, tray window, work area. Some rows also
// set the facts of later rules, so a swapped order gives another rectangle and fails.
TEST(TrayRect, FourRulesFirstThatApplies) {
    const PixelRect notify{1700, 1040, 1900, 1080};
    const PixelRect work{0, 0, 1920, 1040};
    struct Case {
        const char* name;
        TrayRectFacts facts;
        PixelRect expected;
    };
    // The notify and work rectangles are filled in for each row, even when the flag says there is
    // no notify window. ChooseTrayRect must therefore go by the flags and not by whether a
    // rectangle looks empty.
    auto facts = [&](bool notifyArea, bool position, TaskbarEdge edge, PixelRect bar, bool trayWindow,
                     PixelRect trayRect) {
        TrayRectFacts f;
        f.notifyArea = notifyArea;
        f.notifyAreaRect = notify;
        f.taskbarPosition = position;
        f.taskbarEdge = edge;
        f.taskbarRect = bar;
        f.trayWindow = trayWindow;
        f.trayWindowRect = trayRect;
        f.workArea = work;
        return f;
    };
    const PixelRect bottomBar{0, 1040, 1920, 1080};
    const PixelRect topBar{0, 0, 1920, 40};
    const PixelRect leftBar{0, 0, 62, 1080};
    const PixelRect rightBar{1858, 0, 1920, 1080};
    const PixelRect none{};
    // For the bottom taskbar the right edge is 1920 - 16 = 1904 and the left edge 1904 - 84 =
    // 1820. On a vertical taskbar the same sums run along the height: 1080 - 16 = 1064 and 1064 -
    // 84 = 980. The last two rules take the lower right corner, 1920 - 150 = 1770. Width and
    // height are limited only where they exceed 150 and 30, so the 100 by 20 window is returned
    // whole.
    const Case cases[] = {
        {"notify window wins over everything", facts(true, true, TaskbarEdge::Left, leftBar, true, leftBar), notify},
        // An 84-pixel strip that ends 16 pixels before the taskbar's end.
        {"taskbar at the bottom",
         facts(false, true, TaskbarEdge::Bottom, bottomBar, true, bottomBar),
         {1820, 1040, 1904, 1080}},
        {"taskbar at the top", facts(false, true, TaskbarEdge::Top, topBar, false, none), {1820, 0, 1904, 40}},
        {"taskbar on the left", facts(false, true, TaskbarEdge::Left, leftBar, false, none), {0, 980, 62, 1064}},
        {"taskbar on the right",
         facts(false, true, TaskbarEdge::Right, rightBar, false, none),
         {1858, 980, 1920, 1064}},
        // The tray window's last 150 × 30 pixels, where it is larger than that.
        {"tray window, large",
         facts(false, false, TaskbarEdge::Bottom, none, true, bottomBar),
         {1770, 1050, 1920, 1080}},
        {"tray window, exactly 150 x 30",
         facts(false, false, TaskbarEdge::Bottom, none, true, {10, 20, 160, 50}),
         {10, 20, 160, 50}},
        {"tray window, 151 x 31",
         facts(false, false, TaskbarEdge::Bottom, none, true, {10, 20, 161, 51}),
         {11, 21, 161, 51}},
        {"tray window, small", facts(false, false, TaskbarEdge::Bottom, none, true, {5, 5, 105, 25}), {5, 5, 105, 25}},
        {"no shell windows: the work area's corner",
         facts(false, false, TaskbarEdge::Bottom, none, false, none),
         {1770, 1010, 1920, 1040}},
    };
    for (const Case& c : cases) {
        const PixelRect got = ChooseTrayRect(c.facts);
        EXPECT_TRUE(got == c.expected) << c.name << ": got " << Show(got) << ", expected " << Show(c.expected);
    }
}

TEST(TrayEvent, OnlyTheTwoPressesDoSomething) {
    struct Case {
        intptr_t message;
        TrayEventAction action;
    };
    // The action belongs to the press, not the release. Windows sends the second press of a double
    // click as 0x0203, so a double click shows or hides the window once and not twice. The whole
    // value is compared without masking, which is why 0x10201 does nothing.
    const Case cases[] = {
        {0x0201, TrayEventAction::ShowHide},     // left press
        {0x0204, TrayEventAction::ContextMenu},  // right press
        {0x0200, TrayEventAction::None},         // move
        {0x0202, TrayEventAction::None},         // left release
        {0x0203, TrayEventAction::None},         // left double click
        {0x0205, TrayEventAction::None},         // right release
        {0x0206, TrayEventAction::None},         // right double click
        {0x0207, TrayEventAction::None},         // middle press
        {0x0400, TrayEventAction::None},         // NIN_SELECT of newer shells
        {0, TrayEventAction::None},
        {0x10201, TrayEventAction::None},  // the press with bits above it is another value
    };
    for (const Case& c : cases) EXPECT_EQ(DecideTrayEvent(c.message), c.action) << "message " << c.message;
}

TEST(HelpLayout, FontHeightAndShadowOffsetScaleWithTheWidth) {
    struct Case {
        int width;
        int fontHeight;
        int offset;
    };
    // The rows fit width / 56 for the height and a tenth of that height for the offset, both
    // truncated towards zero and then negative. For 1280 that is 22.86, so -22, and an offset of
    // -2. At 559 the height is still -9 but the offset has dropped to 0. In a Windows font a
    // negative height means the character height without the internal leading.
    const Case cases[] = {
        {1680, -30, -3}, {1280, -22, -2}, {1920, -34, -3}, {560, -10, -1},  {559, -9, 0},
        {0, 0, 0},       {1, 0, 0},       {3360, -60, -6}, {2240, -40, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpFontHeight(c.width), c.fontHeight) << "width " << c.width;
        EXPECT_EQ(HelpShadowOffset(c.width), c.offset) << "width " << c.width;
    }
}

// A text of 35 lines, each line 1.15 times the character height, rounded up: the width's font where
// the text fits below the 30-pixel margin, else the largest smaller one that fits, never below 8.
TEST(HelpLayout, FontHeightGetsSmallerOnlyWhereTheTextWouldRunOffTheBottom) {
    const auto lines35 = [](int fontHeight) {
        const int pixels = -fontHeight;
        return 35 * ((pixels * 115 + 99) / 100);
    };
    struct Case {
        int width;
        int height;
        int fontHeight;
    };
    const Case cases[] = {
        {1680, 1400, -30}, {1280, 800, -19}, {1920, 1080, -26}, {1920, 1430, -34},
        {1920, 1429, -33}, {1680, 100, -8},  {400, 10, -7},     {1280, 0, -8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFontHeightToFit(c.width, c.height, lines35), c.fontHeight) << c.width << " x " << c.height;
    // Where nothing can be measured (no font), the width's font stays.
    EXPECT_EQ(HelpFontHeightToFit(1280, 800, [](int) { return 0; }), -22);
}

// y / H in single precision, times 200, truncated.
TEST(HelpLayout, GradientRows) {
    struct Case {
        int y;
        int height;
        int red;
    };
    // Rows run from 0 to height - 1, so the colour never reaches 200: the last of 800 rows gives
    // 199.75, cut to 199. A height of 1 has only row 0.
    const Case cases[] = {
        {0, 800, 0},
        {400, 800, 100},
        {799, 800, 199},
        {0, 1, 0},
        {539, 1080, 99},
        {540, 1080, 100},
        {1079, 1080, 199},
        // Single precision throughout: 7/10 is just below 0.7 as a float, and times 200 in single
        // precision rounds to 140 (in double precision it would stay 139.99...).
        {7, 10, 140},
        // 21/40 = 0.525 is just below it as a float, and the single-precision product 104.99999 stays below 105.
        {21, 40, 104},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpGradientRed(c.y, c.height), c.red) << c.y << " of " << c.height;
}

// LoadText and SetTranslation receive a buffer of their own, so each call gets a new heap copy.
// The extra unit carries the terminator.
std::unique_ptr<wchar_t[]> Owned(const std::wstring& text) {
    std::unique_ptr<wchar_t[]> copy(new wchar_t[text.size() + 1]);
    std::wmemcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// German (slot 0) with the help texts, English (slot 1) with them and text 119 only where asked.
std::wstring ArchiveText(bool german119, bool english119) {
    // The order of the sections carries meaning: common texts, the two legal texts, then the
    // languages, whose position gives the slot numbers that the tests pass to BuildHelpText.
    std::wstring text = L"\uFEFF##\r\n19=Optivane\r\n##\r\nLicence\r\n##\r\nLizenz\r\n";
    auto section = [&](const wchar_t* header, const wchar_t* prefix, bool with119) {
        text += header;
        for (int id = 101; id <= 122; ++id) {
            if (id == 119 && !with119) continue;
            // Ids 120 and 121 exist in neither language, and ExpectedHelp has no line for them.
            if (id > 119 && id < 122) continue;
            text += std::to_wstring(id) + L"=" + prefix + std::to_wstring(id) + L"\r\n";
        }
    };
    section(L"##=Deutsch\tGerman\r\n", L"de", german119);
    section(L"##=Englisch\tEnglish\r\n", L"en", english119);
    text += L"##\r\n";
    return text;
}

// Spells out the expected layout without calling the code under test. Text 119 stands between 108
// and 109, out of numeric order, and when it is missing its line break goes too, so no blank line
// is left behind.
std::wstring ExpectedHelp(const std::wstring& p, bool with119) {
    const std::wstring n = L"\r\n";
    std::wstring t = p + L"101" + n + p + L"102" + n + n;
    for (int id = 103; id <= 108; ++id) t += p + std::to_wstring(id) + n;
    if (with119) t += p + L"119" + n;
    for (int id = 109; id <= 114; ++id) t += p + std::to_wstring(id) + n;
    // The first break here closes the block of keys with a blank line. Further blank lines follow
    // 116, 118 and 122, the last one ending the text.
    t += n + p + L"115" + n + p + L"116" + n + n + p + L"117" + n + p + L"118" + n + n + p + L"122" + n + n;
    return t;
}

TEST(HelpText, LinesInOrderAndTheLineOf119OnlyWhereItIsDefined) {
    struct Case {
        const char* name;
        bool german119;
        bool english119;
        int language;
        const wchar_t* prefix;
        bool shown;
    };
    const Case cases[] = {
        {"English without 119", false, false, 1, L"en", false},
        {"German without 119", false, false, 0, L"de", false},
        {"German with 119", true, false, 0, L"de", true},
        {"English with 119", false, true, 1, L"en", true},
    };
    for (const Case& c : cases) {
        LanguageArchive archive;
        ASSERT_TRUE(archive.LoadText(Owned(ArchiveText(c.german119, c.english119)))) << c.name;
        wchar_t buffer[kHelpTextUnits];
        const wchar_t* text = BuildHelpText(buffer, archive, c.language);
        // The return value is the caller's buffer itself, so the text lives only as long as that
        // buffer.
        EXPECT_EQ(text, buffer) << c.name;
        EXPECT_EQ(std::wstring(text), ExpectedHelp(c.prefix, c.shown)) << c.name;
    }
    // German without its own 119 takes English's, as every other text would.
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(ArchiveText(false, true))));
    wchar_t buffer[kHelpTextUnits];
    // The search text includes the line after 119, which proves both that the English text was
    // used and that it stands directly before the German 109.
    EXPECT_NE(std::wstring(BuildHelpText(buffer, archive, 0)).find(L"\r\nen119\r\nde109\r\n"), std::wstring::npos);
}

// A loaded translation answers every lookup: its own 119 decides, whatever the archive has.
TEST(HelpText, ALoadedTranslationDecidesAboutTheLineOf119) {
    for (bool with119 : {false, true}) {
        LanguageArchive archive;
        // Both archive languages define 119 here. If a missing translated text fell back to the
        // archive, the run without 119 would show "en119" and fail.
        ASSERT_TRUE(archive.LoadText(Owned(ArchiveText(true, true))));
        std::wstring lines;
        for (int id = 101; id <= 122; ++id) {
            if ((id == 119 && !with119) || (id > 119 && id < 122)) continue;
            lines += std::to_wstring(id) + L"=tr" + std::to_wstring(id) + L"\r\n";
        }
        archive.SetTranslation(Owned(lines));
        wchar_t buffer[kHelpTextUnits];
        EXPECT_EQ(std::wstring(BuildHelpText(buffer, archive, 1)), ExpectedHelp(L"tr", with119)) << with119;
    }
}

// The lines of I, S and K follow text 114 where the language has them, and stay out where it does not.
TEST(HelpText, TheLinesOfTheLaterKeysFollow114WhereDefined) {
    for (bool defined : {false, true}) {
        std::wstring text = ArchiveText(false, false);
        if (defined) {
            const std::wstring english = L"##=Englisch\tEnglish\r\n";
            text.insert(text.find(english) + english.size(), L"159=en159\r\n160=en160\r\n168=en168\r\n202=en202\r\n");
        }
        LanguageArchive archive;
        ASSERT_TRUE(archive.LoadText(Owned(text)));
        wchar_t buffer[kHelpTextUnits];
        std::wstring expected = ExpectedHelp(L"en", false);
        if (defined) {
            const std::wstring after114 = L"en114\r\n";
            // The docked view's line (202) last, after the lines of the other later keys.
            expected.insert(expected.find(after114) + after114.size(), L"en159\r\nen160\r\nen168\r\nen202\r\n");
        }
        EXPECT_EQ(std::wstring(BuildHelpText(buffer, archive, 1)), expected) << defined;
    }
}

// The lines of the keys that work from anywhere follow text 116, the line of the settings of full
// screen on one monitor and of the lens kept on the screen follows the lens's keys, where the
// language has them.
TEST(HelpText, TheLinesOfTheKeysFromAnywhereAndOfTheViewSettingsFollowTheirLines) {
    std::wstring text = ArchiveText(false, false);
    const std::wstring english = L"##=Englisch\tEnglish\r\n";
    text.insert(text.find(english) + english.size(), L"220=winplus\r\n221=wheel\r\n222=views\r\n");
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(text)));
    wchar_t buffer[kHelpTextUnits];
    std::wstring expected = ExpectedHelp(L"en", false);
    const std::wstring after114 = L"en114\r\n";
    expected.insert(expected.find(after114) + after114.size(), L"views\r\n");
    const std::wstring after116 = L"en116\r\n";
    expected.insert(expected.find(after116) + after116.size(), L"winplus\r\nwheel\r\n");
    EXPECT_EQ(std::wstring(BuildHelpText(buffer, archive, 1)), expected);
}

// The lines of T, Q / W, the main keyboard's + / -, Ctrl held and of how the lens gets the keyboard
// each follow the line they belong to, where the language has them.
TEST(HelpText, TheLinesOfLaterKeysAndRulesFollowTheirLines) {
    std::wstring text = ArchiveText(false, false);
    const std::wstring english = L"##=Englisch\tEnglish\r\n";
    text.insert(text.find(english) + english.size(), L"169=T\r\n170=QW\r\n171=main\r\n172=ctrl\r\n173=focus\r\n");
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(text)));
    wchar_t buffer[kHelpTextUnits];
    const std::wstring n = L"\r\n";
    std::wstring expected = L"en101" + n + L"en102" + n + n + L"en103" + n + L"en104" + n + L"focus" + n + L"en105" +
                            n + L"main" + n + L"en106" + n + L"en107" + n + L"QW" + n + L"en108" + n + L"ctrl" + n +
                            L"en109" + n + L"en110" + n + L"T" + n;
    for (int id = 111; id <= 114; ++id) expected += L"en" + std::to_wstring(id) + n;
    expected += n + L"en115" + n + L"en116" + n + n + L"en117" + n + L"en118" + n + n + L"en122" + n + n;
    EXPECT_EQ(std::wstring(BuildHelpText(buffer, archive, 1)), expected);
    // German without them takes English's, as every other text would.
    EXPECT_NE(std::wstring(BuildHelpText(buffer, archive, 0)).find(L"\r\nde104\r\nfocus\r\nde105\r\nmain\r\n"),
              std::wstring::npos);
}

// Where the hotkey is not the default, the lines that name it name the one in force, as the menu
// writes it; with the default, or none that can fire, they stay as they are.
TEST(HelpText, TheHotkeyLinesNameTheHotkeyInForce) {
    const wchar_t* line116 = L"[Windows-Logo+ESC]  = To-Toggle: Hide/Show Optivane";
    const wchar_t* line173 = L"(The lens takes the keyboard when it appears; [Windows-Logo+ESC] twice gives it back)";
    const wchar_t* korean = L"[Windows-Logo+ESC]\uB97C \uB450 \uBC88";
    struct Case {
        const wchar_t* text;
        const wchar_t* hotkey;
        const wchar_t* want;
    };
    const Case cases[] = {
        {line116, L"Ctrl-Alt+M", L"[Ctrl-Alt+M]  = To-Toggle: Hide/Show Optivane"},
        {line173, L"Ctrl-Alt+M", L"(The lens takes the keyboard when it appears; [Ctrl-Alt+M] twice gives it back)"},
        {korean, L"R-Win+F12", L"[R-Win+F12]\uB97C \uB450 \uBC88"},
        {line116, L"Alt-Gr+-", L"[Alt-Gr+-]  = To-Toggle: Hide/Show Optivane"},
        {line116, L"L-Win+ESC", line116},  // the default
        {line173, L"L-Win+ESC", line173},
        {line116, L"", line116},  // no hotkey that can fire
        {line116, nullptr, line116},
        {L"Hot-Key: see the menu", L"Ctrl-Alt+M", L"Hot-Key: see the menu"},  // a translation without it
        {L"", L"Ctrl-Alt+M", L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HelpHotkeyLine(cases[i].text, cases[i].hotkey), std::wstring(cases[i].want)) << "case " << i;

    // In the whole help text only the lines of 116 and 173 change; 115 naming it stays.
    std::wstring text = ArchiveText(false, false);
    const std::wstring english = L"##=Englisch\tEnglish\r\n";
    const size_t at = text.find(english);
    text.replace(text.find(L"115=en115", at), 9, L"115=[Windows-Logo+ESC] en115");
    text.replace(text.find(L"116=en116", at), 9, L"116=[Windows-Logo+ESC] en116");
    text.insert(at + english.size(), L"173=focus [Windows-Logo+ESC] twice\r\n");
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(text)));
    wchar_t buffer[kHelpTextUnits];
    const std::wstring n = L"\r\n";
    for (const wchar_t* hotkey : {L"Ctrl-Alt+M", L"L-Win+ESC"}) {
        const bool isDefault = std::wstring(hotkey) == L"L-Win+ESC";
        const std::wstring named = isDefault ? std::wstring(L"[Windows-Logo+ESC]") : L"[" + std::wstring(hotkey) + L"]";
        const std::wstring help = BuildHelpText(buffer, archive, 1, hotkey);
        EXPECT_NE(help.find(n + L"en104" + n + L"focus " + named + L" twice" + n + L"en105" + n), std::wstring::npos)
            << isDefault;
        EXPECT_NE(help.find(n + L"[Windows-Logo+ESC] en115" + n + named + L" en116" + n + n), std::wstring::npos)
            << isDefault;
    }
}

// Texts longer than the buffer are cut at 2047 characters, terminated, nothing written past it.
TEST(HelpText, CutAt2047Characters) {
    std::wstring text = L"\uFEFF##\r\n19=Optivane\r\n##\r\nLicence\r\n##\r\nLizenz\r\n##=Deutsch\tGerman\r\n";
    text += L"##=Englisch\tEnglish\r\n";
    // The help uses twenty of these texts, at least 3000 characters without the line breaks, so
    // the limit of 2047 is surely passed. The letter changes with the id, which makes a wrong
    // order visible.
    for (int id = 101; id <= 122; ++id)
        text += std::to_wstring(id) + L"=" + std::wstring(150, L'a' + (id % 26)) + L"\r\n";
    text += L"##\r\n";
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(text)));
    // Eight units behind the help buffer are filled with # as guards. A write past the end would
    // change them, whereas an array of the exact size would not reveal it.
    wchar_t buffer[kHelpTextUnits + 8];
    for (wchar_t& unit : buffer) unit = L'#';
    // BuildHelpText must see an array of kHelpTextUnits, not the larger one, so the reference
    // shows it only the front part of the same memory.
    wchar_t(&help)[kHelpTextUnits] = *reinterpret_cast<wchar_t(*)[kHelpTextUnits]>(buffer);
    BuildHelpText(help, archive, 1);
    EXPECT_EQ(std::wcslen(buffer), 2047u);
    EXPECT_EQ(buffer[2047], L'\0');
    for (size_t i = kHelpTextUnits; i < kHelpTextUnits + 8; ++i) EXPECT_EQ(buffer[i], L'#') << i;
    // The first 2047 characters are those of the whole text.
    std::wstring whole =
        std::wstring(150, L'a' + 101 % 26) + L"\r\n" + std::wstring(150, L'a' + 102 % 26) + L"\r\n\r\n";
    EXPECT_EQ(std::wstring(buffer, whole.size()), whole);
}

}  // namespace
