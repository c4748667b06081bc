// The archive parser and the text lookup on a small archive made here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lang/language_archive.h"
#include "tools/langpack/lzari_encoder.h"

namespace {

// The 56 ids that English defines.
const int kEnglishIds[] = {0,   1,   2,   3,   5,   17,  150, 4,   6,   7,   8,   9,   10,  11,
                           12,  13,  14,  15,  16,  18,  19,  20,  21,  22,  23,  24,  25,  151,
                           152, 134, 135, 136, 137, 138, 139, 140, 145, 101, 102, 103, 104, 105,
                           106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 122};

std::wstring Line(int id, const std::wstring& text) { return std::to_wstring(id) + L"=" + text + L"\r\n"; }

// Common section, two legal texts, German with 45 of the English ids (and "5=" empty, and one
// id English lacks), English, 26 more named slots, and the final separator: 29 slots.
std::wstring FixtureText() {
    std::wstring text = L"\uFEFF##\r\n";
    text += L"19=Optivane 9.9.9\r\n";
    text += L"25=Please send\\r\\nme@example.test\\r\\nBye\\r\\n\r\n";
    text += L"127=last common\r\n128=not common\r\n";
    text += L"##\r\nLicence\r\nsecond line\r\n";
    text += L"##\r\nLizenz\r\n";

    text += L"##=Deutsch\tGerman\r\nTranslatorName=\r\n[Help]\r\n\r\n";
    int german = 0;
    for (int id : kEnglishIds) {
        if (id == 5 || german == 45) continue;
        text += Line(id, L"de " + std::to_wstring(id));
        german++;
    }
    text += L"5=\r\n199=only German\r\n";

    text += L"##=Englisch\tEnglish\r\nTranslatorName=\r\nTranslatorURL=\r\n";
    for (int id : kEnglishIds) text += Line(id, id == 0 ? L"License" : L"en " + std::to_wstring(id));
    text += L"[Hot-Key]\r\n";

    text += L"##=Complete\tAll\r\n";
    for (int id : kEnglishIds) text += Line(id, L"all " + std::to_wstring(id));
    text += L"255=beyond the last id\r\n";
    for (int slot = 3; slot < 28; slot++)
        text += L"##=Slot " + std::to_wstring(slot) + L"\r\n7=s" + std::to_wstring(slot) + L"\r\n";
    text += L"##\r\n";
    return text;
}

std::vector<uint8_t> Utf16Bytes(const std::wstring& text) {
    std::vector<uint8_t> bytes;
    for (wchar_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
    }
    return bytes;
}

std::unique_ptr<wchar_t[]> Owned(const std::wstring& text) {
    std::unique_ptr<wchar_t[]> copy(new wchar_t[text.size() + 1]);
    std::wmemcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

std::vector<uint8_t> Framed(const std::vector<uint8_t>& block, const char* before, const char* after) {
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    std::vector<uint8_t> image(before, before + std::strlen(before));
    image.insert(image.end(), marker1, marker1 + kMarker1Length);
    image.insert(image.end(), block.begin(), block.end());
    image.insert(image.end(), 100, ' ');
    image.insert(image.end(), marker2, marker2 + kMarker2Length);
    image.insert(image.end(), after, after + std::strlen(after));
    return image;
}

class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> text = Utf16Bytes(FixtureText());
        std::vector<uint8_t> image = Framed(LzariEncode(text.data(), text.size()), "MZ\n<!- ---", "tail");
        const uint8_t* block = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindArchiveBlock(image.data(), image.size(), &block, &size));
        ASSERT_TRUE(m_archive->LoadBlock(block, size));
    }
    std::unique_ptr<LanguageArchive> m_archive = std::make_unique<LanguageArchive>();
};

TEST(ArchiveMarkers, AreTheTwoMarkerLines) {
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    EXPECT_EQ(std::string(marker1, kMarker1Length), "\n<!- ------SDSGDGSDHREETETBCNMJUKR----------\n");
    EXPECT_EQ(std::string(marker2, kMarker2Length), "\n-------SDSGDGSDHREETETBCNMJUKR-------- -->\n");
}

TEST(ArchiveMarkers, BlockLiesBetweenTheFirstOfEach) {
    const std::vector<uint8_t> block = {9, 8, 7, 6, 5};
    std::vector<uint8_t> image = Framed(block, "head", "tail");
    const uint8_t* found = nullptr;
    size_t size = 0;
    ASSERT_TRUE(FindArchiveBlock(image.data(), image.size(), &found, &size));
    EXPECT_EQ(size, block.size() + 100);
    EXPECT_EQ(std::vector<uint8_t>(found, found + 5), block);

    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    std::vector<uint8_t> only1(marker1, marker1 + kMarker1Length);
    std::vector<uint8_t> swapped(marker2, marker2 + kMarker2Length);
    swapped.insert(swapped.end(), marker1, marker1 + kMarker1Length);
    std::vector<uint8_t> noMarker2 = image;
    noMarker2[noMarker2.size() - 10] = 'x';  // inside marker 2
    for (const auto* broken : {&only1, &swapped, &noMarker2}) {
        EXPECT_FALSE(FindArchiveBlock(broken->data(), broken->size(), &found, &size));
    }
}

TEST_F(Archive, SlotsNamesAndCompleteness) {
    ASSERT_EQ(m_archive->LanguageCount(), 29);
    EXPECT_STREQ(m_archive->LanguageName(0), L"Deutsch\tGerman");
    EXPECT_STREQ(m_archive->LanguageName(1), L"Englisch\tEnglish");
    EXPECT_STREQ(m_archive->LanguageName(27), L"Slot 27");
    EXPECT_STREQ(m_archive->Entry(2, 255), L"beyond the last id");
    EXPECT_EQ(m_archive->LanguageName(28), nullptr);

    // 45 of 56 is 80.36 %, truncated; the id English lacks does not count.
    EXPECT_EQ(m_archive->Completeness(0), 80);
    EXPECT_EQ(m_archive->Completeness(1), 100);
    EXPECT_EQ(m_archive->Completeness(2), 100);
    EXPECT_EQ(m_archive->Completeness(3), 1);  // 1 of 56
    EXPECT_EQ(m_archive->Completeness(28), 0);

    int english = 0;
    for (int id = 0; id < kTextIds; id++) english += m_archive->Entry(1, id) && *m_archive->Entry(1, id) ? 1 : 0;
    EXPECT_EQ(english, 56);
}

TEST_F(Archive, LookupFallsBackFromTheLanguageToEnglishToAMarker) {
    struct Case {
        int language;
        int id;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, 6, L"de 6"},
        {0, 118, L"en 118"},  // German lacks it: English
        {0, 5, L""},          // "5=" is an entry: empty, no fall-back
        {0, 199, L"only German"},
        {1, 199, L"?STRING?"},
        {0, 119, L"?STRING?"},  // in no language
        {2, 255, L"255<"},      // the table holds id 255, lookups end at 254
        {1, -1, L"255<"},
        {0, 0, L"de 0"},  // "TranslatorName=" counted as 0, replaced by "0="
        {1, 0, L"License"},
        {28, 22, L"en 22"},  // the slot without name has no texts
        {29, 22, L"en 22"},  // beyond the open slots
        {64, 22, L"en 22"},
        {-1, 22, L"en 22"},
        {12, 7, L"s12"},
    };
    for (size_t row = 0; row < std::size(cases); row++) {
        const Case& c = cases[row];
        EXPECT_STREQ(m_archive->Lookup(c.id, c.language), c.expected) << "row " << row;
    }
}

TEST_F(Archive, CommonLegalAndEnglishCopy) {
    EXPECT_STREQ(m_archive->CommonText(19), L"Optivane 9.9.9");
    EXPECT_STREQ(m_archive->CommonText(25), L"Please send\r\nme@example.test\r\nBye\r\n");
    EXPECT_STREQ(m_archive->CommonText(127), L"last common");
    EXPECT_EQ(m_archive->CommonText(128), nullptr);
    EXPECT_EQ(m_archive->CommonText(18), nullptr);

    EXPECT_STREQ(m_archive->LegalText(0), L"Licence\r\nsecond line\r\n");
    EXPECT_STREQ(m_archive->LegalText(1), L"Lizenz\r\n");

    // English as decoded: from the line feed of its header line up to the next separator.
    std::wstring copy = m_archive->EnglishCopy();
    EXPECT_EQ(copy.substr(0, 32), L"\nTranslatorName=\r\nTranslatorURL=");
    EXPECT_EQ(copy.substr(copy.size() - 23), L"122=en 122\r\n[Hot-Key]\r\n");
}

TEST_F(Archive, LoadedTranslationAnswersEveryLookup) {
    m_archive->SetTranslation(Owned(L"\uFEFFheader line\r\n22=Quit\r\n7=Start\n23=no line end"));
    EXPECT_TRUE(m_archive->TranslationLoaded());
    EXPECT_STREQ(m_archive->Lookup(22, 0), L"Quit");
    EXPECT_STREQ(m_archive->Lookup(7, 1), L"Start");
    EXPECT_STREQ(m_archive->Lookup(6, 1), L"?.Str.?");   // no English fall-back any more
    EXPECT_STREQ(m_archive->Lookup(23, 1), L"?.Str.?");  // the last line has no line end
    EXPECT_STREQ(m_archive->Lookup(0, 1), L"?.Str.?");   // "header line" has no "="
    EXPECT_STREQ(m_archive->Lookup(255, 1), L"255<");

    m_archive->SetTranslation(Owned(L"6=Close\r\n"));
    EXPECT_STREQ(m_archive->Lookup(6, 1), L"Close");
    EXPECT_STREQ(m_archive->Lookup(22, 1), L"?.Str.?");
}

TEST_F(Archive, LoadedTranslationSkipsTheByteOrderMark) {
    // The mark only says how the file is encoded: the first line keeps its id.
    m_archive->SetTranslation(Owned(L"\uFEFF1=Optivane\r\n22=Quit\r\n"));
    EXPECT_STREQ(m_archive->Lookup(1, 1), L"Optivane");
    EXPECT_STREQ(m_archive->Lookup(22, 1), L"Quit");
    EXPECT_STREQ(m_archive->Lookup(0, 1), L"?.Str.?");

    // Only one mark at the very start is the file's; a second one is text of the line.
    m_archive->SetTranslation(Owned(L"\uFEFF\uFEFF7=x\r\n"));
    EXPECT_STREQ(m_archive->Lookup(0, 1), L"x");
    EXPECT_STREQ(m_archive->Lookup(7, 1), L"?.Str.?");
    m_archive->SetTranslation(Owned(L"\uFEFF"));
    EXPECT_TRUE(m_archive->TranslationLoaded());
    EXPECT_STREQ(m_archive->Lookup(0, 1), L"?.Str.?");
}

TEST_F(Archive, LoadedTextsAreCutTo255Units) {
    const std::wstring a255(255, L'a');
    const std::wstring b256(256, L'b');
    const std::wstring huge(1 << 20, L'c');  // one text of 2^20 code units
    // A surrogate pair that the cut would split goes as a whole: 254 units remain.
    const std::wstring pair = std::wstring(254, L'd') + L"\xD83D\xDE00" + L"tail";
    // A pair that ends exactly at the cut stays.
    const std::wstring fits = std::wstring(253, L'e') + L"\xD83D\xDE00" + L"tail";
    m_archive->SetTranslation(Owned(L"1=" + a255 + L"\r\n2=" + b256 + L"\r\n3=" + huge + L"\r\n4=" + pair + L"\r\n5=" +
                                    fits + L"\r\n6=short\r\n"));
    EXPECT_EQ(std::wstring(m_archive->Lookup(1, 1)), a255);
    EXPECT_EQ(std::wstring(m_archive->Lookup(2, 1)), std::wstring(255, L'b'));
    EXPECT_EQ(std::wstring(m_archive->Lookup(3, 1)), std::wstring(255, L'c'));
    EXPECT_EQ(std::wstring(m_archive->Lookup(4, 1)), std::wstring(254, L'd'));
    EXPECT_EQ(std::wstring(m_archive->Lookup(5, 1)), std::wstring(253, L'e') + L"\xD83D\xDE00");
    EXPECT_STREQ(m_archive->Lookup(6, 1), L"short");
    EXPECT_EQ(m_archive->TranslationEntry(3), m_archive->Lookup(3, 1));
}

TEST(ParseIdLines, ReadsIdsAsANumberAtTheLineStart) {
    std::wstring text =
        L"  12=blank before\r\n+13=plus\n-1=negative\r\nabc=no digits\r\n14 no equals\r\n256=too big\r\n"
        L"15=a=b\r\n\r\n16=\r\n0=later zero\r\n12=again\n17=unterminated";
    TextTable table;
    ParseIdLines(text.data(), table);
    struct Case {
        int id;
        const wchar_t* expected;  // null: no entry
    };
    const Case cases[] = {
        {12, L"again"}, {13, L"plus"}, {0, L"later zero"}, {14, nullptr},  {15, L"a=b"},
        {16, L""},      {17, nullptr}, {1, nullptr},       {255, nullptr},
    };
    for (size_t row = 0; row < std::size(cases); row++) {
        if (cases[row].expected)
            EXPECT_STREQ(table[cases[row].id], cases[row].expected) << "row " << row;
        else
            EXPECT_EQ(table[cases[row].id], nullptr) << "row " << row;
    }

    ParseIdLines(nullptr, table);
    for (const wchar_t* entry : table) EXPECT_EQ(entry, nullptr);
}

TEST(ArchiveSplit, SeparatorsBeyondSixtyFourAreIgnored) {
    std::wstring text = L"\uFEFF##\r\n1=c\r\n##\r\n##\r\n";
    for (int slot = 0; slot < 70; slot++)
        text += L"##=Language " + std::to_wstring(slot) + L"\r\n1=t" + std::to_wstring(slot) + L"\r\n";
    text += L"##\r\n";
    auto archive = std::make_unique<LanguageArchive>();
    ASSERT_TRUE(archive->LoadText(Owned(text)));
    EXPECT_EQ(archive->LanguageCount(), 64);
    EXPECT_STREQ(archive->LanguageName(63), L"Language 63");
    // The first ignored separator still ends the last slot's text.
    EXPECT_STREQ(archive->Entry(63, 1), L"t63");
    EXPECT_EQ(archive->LanguageName(64), nullptr);
    EXPECT_STREQ(archive->Lookup(1, 63), L"t63");
}

TEST(ArchiveSplit, SeparatorsCountAnywhereAndEmptyTextsLoad) {
    // "##" inside a line ends the section there; a text without separators has no slots.
    auto archive = std::make_unique<LanguageArchive>();
    ASSERT_TRUE(archive->LoadText(Owned(L"\uFEFF##\r\n##\r\n##\r\n##=A\r\n1=x##=B\r\n1=y\r\n##")));
    EXPECT_EQ(archive->LanguageCount(), 3);
    EXPECT_STREQ(archive->LanguageName(1), L"B");
    EXPECT_EQ(archive->Entry(0, 1), nullptr);   // "1=x" lost its line end to the separator
    EXPECT_STREQ(archive->Lookup(1, 0), L"y");  // English (slot 1) then

    ASSERT_TRUE(archive->LoadText(Owned(L"no separators")));
    EXPECT_EQ(archive->LanguageCount(), 0);
    EXPECT_STREQ(archive->Lookup(3, 1), L"?STRING?");
    EXPECT_EQ(archive->EnglishCopy(), nullptr);
}

TEST(ArchiveBlock, ShortBlockLoadsNothing) {
    auto archive = std::make_unique<LanguageArchive>();
    const uint8_t header[3] = {8, 0, 0};
    EXPECT_FALSE(archive->LoadBlock(header, sizeof(header)));
    EXPECT_FALSE(archive->LoadBlock(nullptr, 0));
    EXPECT_EQ(archive->LanguageCount(), 0);
}

TEST(ArchiveBlock, DamagedBlockLoadsNothing) {
    // A header the block cannot hold and a decode far past the block's bits are damaged files; a
    // block cut a little before its end still loads, with its texts right up to the damage.
    std::vector<uint8_t> text = Utf16Bytes(FixtureText());
    const std::vector<uint8_t> good = LzariEncode(text.data(), text.size());
    auto withHeader = [&](std::vector<uint8_t> block, uint32_t size) {
        for (int k = 0; k < 4; k++) block[k] = static_cast<uint8_t>(size >> 8 * k);
        return block;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        bool loads;
    };
    const Case cases[] = {
        {"intact", good, true},
        {"claiming 0x7FFFFFFF bytes", withHeader(good, 0x7FFFFFFF), false},
        {"claiming one byte more than the block can hold",
         withHeader(good, static_cast<uint32_t>((good.size() - 4 + 264) * 580 + 1)), false},
        {"claiming 20 times its decoded size", withHeader(good, static_cast<uint32_t>(text.size() * 20)), false},
        {"cut 3 bytes before its end", std::vector<uint8_t>(good.begin(), good.end() - 3), true},
    };
    for (const Case& c : cases) {
        auto archive = std::make_unique<LanguageArchive>();
        EXPECT_EQ(archive->LoadBlock(c.block.data(), c.block.size()), c.loads) << c.name;
        if (c.loads) {
            EXPECT_STREQ(archive->LanguageName(0), L"Deutsch\tGerman") << c.name;
        } else {
            EXPECT_EQ(archive->LanguageCount(), 0) << c.name;
        }
    }
}

TEST(DefaultLanguage, MapsPrimaryLanguagesAndSublanguages) {
    struct Case {
        int primary;
        int sublanguage;
        int slot;
    };
    const Case cases[] = {
        {0x07, 1, 0},  {0x07, 3, 0},  {0x09, 1, 1},   {0x09, 2, 1},  {0x1D, 1, 2},  {0x15, 1, 3},  {0x0A, 1, 4},
        {0x0A, 3, 4},  {0x0A, 8, 22}, {0x0A, 9, 22},  {0x0A, 10, 4}, {0x08, 1, 5},  {0x01, 1, 6},  {0x24, 1, 7},
        {0x0C, 1, 8},  {0x19, 1, 9},  {0x13, 1, 10},  {0x13, 2, 10}, {0x04, 1, 12}, {0x04, 2, 11}, {0x04, 3, 11},
        {0x1A, 1, 13}, {0x1A, 5, 13}, {0x0E, 1, 14},  {0x10, 1, 15}, {0x29, 1, 16}, {0x12, 1, 17}, {0x11, 1, 18},
        {0x3E, 1, 19}, {0x21, 1, 20}, {0x64, 1, 21},  {0x1F, 1, 23}, {0x22, 1, 24}, {0x0B, 1, 26}, {0x16, 1, 1},
        {0x16, 2, 1},  {0x00, 0, 1},  {0x3FF, 63, 1}, {0x107, 1, 1},
    };
    for (size_t row = 0; row < std::size(cases); row++) {
        auto id = static_cast<uint16_t>(cases[row].sublanguage << 10 | cases[row].primary);
        EXPECT_EQ(DefaultLanguageSlot(id), cases[row].slot) << "row " << row;
    }
}

}  // namespace
