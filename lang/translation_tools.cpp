/*
 * Builds two texts for translators from a LanguageArchive that it only reads: a template to fill
 * in and a report on how complete a translation is. Both treat a null text like an empty one
 * through the small helpers.
 */
#include "lang/translation_tools.h"

#include "lang/language_archive.h"
#include "lang/text_catalogue.h"

namespace {

// Constructing a std::wstring from a null pointer is undefined, hence the test.
std::wstring OrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

bool NonEmpty(const wchar_t* text) { return text && *text; }

}  // namespace

std::wstring TranslationTemplate(const LanguageArchive& archive) {
    // Has to stay the very first character, as it only acts as a byte-order mark there.
    std::wstring text = L"\uFEFF";
    text += L"Please don't forget to write in e-mail subject: Strings for ";
    text += OrEmpty(archive.CommonText(kCommonTitle));
    text += L" Language:xxxxxx\r\n";
    text += OrEmpty(archive.CommonText(kCommonTranslationRequest));
    text += L"\r\n\r\n";
    text += OrEmpty(archive.EnglishCopy());
    text += L"\r\n\r\n";
    return text;
}

std::wstring TranslationReport(const LanguageArchive& archive) {
    int reference = 0;
    int translated = 0;
    int missing = 0;
    std::wstring missingText = L"\n\nmiss:\n";
    for (int id = 0; id < kTextIds; ++id) {
        const wchar_t* english = archive.Entry(kEnglishSlot, id);
        // Ids without an English text count neither as translated nor as missing.
        if (!NonEmpty(english)) continue;
        ++reference;
        if (NonEmpty(archive.TranslationEntry(id))) {
            ++translated;
            continue;
        }
        ++missing;
        if (missing < 10) {
            missingText += std::to_wstring(id) + L"=" + english + L"\n";
        } else {
            // The tenth missing text writes this marker once and then its own id, so the list
            // after it starts with the tenth.
            if (missing == 10) missingText += L"..and..\n";
            missingText += std::to_wstring(id) + L",";
        }
    }
    // Nothing to measure against counts as nothing translated.
    const int percent = reference > 0 ? static_cast<int>(static_cast<double>(translated) / reference * 100.0) : 0;
    // Truncation reserves 100 for a complete translation: 149 of 150 gives 99.33 and is reported
    // as 99 %.
    std::wstring report = std::to_wstring(percent) + L" %";
    if (missing > 0) report += missingText;
    return report;
}
