// The translator template and the completeness report, on small archives made here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lang/language_archive.h"
#include "lang/translation_tools.h"

namespace {

std::unique_ptr<wchar_t[]> Owned(const std::wstring& text) {
    auto copy = std::make_unique<wchar_t[]>(text.size() + 1);
    // memcpy counts bytes, so the length including the terminator is multiplied by the size of
    // wchar_t.
    std::memcpy(copy.get(), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return copy;
}

// Common section, two legal texts, German, English (with the given lines) and the final separator.
std::unique_ptr<LanguageArchive> MakeArchive(const std::wstring& englishLines) {
    // Text 25 holds a backslash followed by r or n as visible characters, while the real line
    // breaks end the entries. The archive decodes the former when texts are looked up or copied,
    // as the template test expects.
    std::wstring text = L"\uFEFF##\r\n19=Optivane 5.88.1\r\n25=Please send\\r\\nme@example.test\\r\\n\r\n";
    text += L"##\r\nLicence\r\n##\r\nLizenz\r\n";
    text += L"##=Deutsch\tGerman\r\n22=Beenden\r\n";
    text += L"##=Englisch\tEnglish\r\n" + englishLines;
    text += L"##\r\n";
    auto archive = std::make_unique<LanguageArchive>();
    // ASSERT_TRUE returns without a value and cannot be used in a function with a result, so a
    // failed load is reported here and the archive is returned anyway.
    EXPECT_TRUE(archive->LoadText(Owned(text)));
    return archive;
}

// English with 20 texts: ids 100 to 119 ("en 100" ...), one empty line and a group line.
std::wstring TwentyEnglishTexts() {
    // The name line, the group line and the empty text 5 must not count. That leaves 20 texts, so
    // each missing one costs exactly 5 percent.
    std::wstring lines = L"TranslatorName=\r\n[Help]\r\n5=\r\n";
    for (int id = 100; id < 120; ++id) lines += std::to_wstring(id) + L"=en " + std::to_wstring(id) + L"\r\n";
    return lines;
}

// The range excludes its upper end: Translation(101, 120) lacks only 100 and gives 19 of 20, which
// is 95 %.
std::wstring Translation(int from, int to) {
    std::wstring lines = L"\uFEFFTranslatorName=someone\r\n";
    for (int id = from; id < to; ++id) lines += std::to_wstring(id) + L"=tr " + std::to_wstring(id) + L"\r\n";
    return lines;
}

TEST(TranslationReport, CompletenessAndTheMissingIds) {
    struct Case {
        const char* what;
        std::wstring translation;
        std::wstring expected;
    };
    // The first nine missing ids are listed with their English text, and from the tenth on only
    // the ids follow, each with a comma, the last one included. Texts 5 and 200 cannot raise the
    // result, because English has an empty text for one and none for the other.
    const Case cases[] = {
        {"complete: no miss part", Translation(100, 120), L"100 %"},
        {"one missing", Translation(101, 120), L"95 %\n\nmiss:\n100=en 100\n"},
        {"twelve missing: nine lines, then ids with commas from the tenth on", Translation(112, 120),
         L"40 %\n\nmiss:\n100=en 100\n101=en 101\n102=en 102\n103=en 103\n104=en 104\n105=en 105\n106=en 106\n"
         L"107=en 107\n108=en 108\n..and..\n109,110,111,"},
        {"an empty text counts as missing, an id English lacks not at all",
         Translation(100, 119) + L"119=\r\n5=five\r\n200=extra\r\n", L"95 %\n\nmiss:\n119=en 119\n"},
        {"nothing translated", L"",
         L"0 %\n\nmiss:\n100=en 100\n101=en 101\n102=en 102\n103=en 103\n104=en 104\n"
         L"105=en 105\n106=en 106\n107=en 107\n108=en 108\n..and..\n109,110,111,112,"
         L"113,114,115,116,117,118,119,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto archive = MakeArchive(TwentyEnglishTexts());
        archive->SetTranslation(Owned(c.translation));
        EXPECT_EQ(TranslationReport(*archive), c.expected);
    }
}

TEST(TranslationReport, TruncatesThePercentage) {
    // 2 of 3 is 66.67 %: truncated, not rounded.
    auto archive = MakeArchive(L"1=a\r\n2=b\r\n3=c\r\n");
    archive->SetTranslation(Owned(L"1=x\r\n2=y\r\n"));
    EXPECT_EQ(TranslationReport(*archive), L"66 %\n\nmiss:\n3=c\n");
}

TEST(TranslationReport, EnglishWithoutTextsReportsZero) {
    // With no English text to count, the total is zero, so the percentage must not be calculated
    // by dividing. The report is then "0 %" without a list, although the translation does contain
    // a text.
    auto archive = MakeArchive(L"TranslatorName=\r\n5=\r\n");
    archive->SetTranslation(Owned(L"5=five\r\n"));
    EXPECT_EQ(TranslationReport(*archive), L"0 %");
}

TEST(TranslationTemplate, HeaderRequestAndTheEnglishSectionAsDecoded) {
    auto archive = MakeArchive(L"TranslatorName=\r\n0=License\r\n[Help]\r\n\r\n22=Exit\r\n");
    // The parts are the subject line with text 19, the request from text 25 with its escapes
    // turned into real line breaks, and the English section. Group lines, blank lines and empty
    // entries stay where they are, so a translator gets the section's full structure.
    EXPECT_EQ(TranslationTemplate(*archive),
              L"\uFEFFPlease don't forget to write in e-mail subject: Strings for Optivane 5.88.1 Language:xxxxxx\r\n"
              L"Please send\r\nme@example.test\r\n\r\n\r\n"
              L"\nTranslatorName=\r\n0=License\r\n[Help]\r\n\r\n22=Exit\r\n"
              L"\r\n\r\n");
}

TEST(TranslationTemplate, MissingCommonTextsCountAsEmpty) {
    std::wstring text = L"\uFEFF##\r\n##\r\n##\r\n##=Deutsch\tGerman\r\n##=Englisch\tEnglish\r\n7=Start\r\n##\r\n";
    LanguageArchive archive;
    ASSERT_TRUE(archive.LoadText(Owned(text)));
    // An empty text 19 leaves two spaces before "Language", and an empty text 25 leaves only the
    // line breaks around it. The fixed parts are written even so.
    EXPECT_EQ(TranslationTemplate(archive),
              L"\uFEFFPlease don't forget to write in e-mail subject: Strings for  Language:xxxxxx\r\n\r\n\r\n"
              L"\n7=Start\r\n\r\n\r\n");
}

}  // namespace
