#pragma once

// Every lookup of a loaded archive: none may fail or read outside the texts.
#include <cwchar>

#include "fuzz/fuzz_input.h"
#include "lang/language_archive.h"

inline size_t TextLength(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

inline void CheckEveryLookup(const LanguageArchive& archive) {
    const int count = archive.LanguageCount();
    FUZZ_CHECK(count >= 0 && count <= kMaxLanguages);
    size_t total = 0;
    for (int slot = -2; slot <= kMaxLanguages + 1; slot++) {
        total += TextLength(archive.LanguageName(slot));
        const int completeness = archive.Completeness(slot);
        FUZZ_CHECK(completeness >= 0 && completeness <= 100);
        for (int id = -2; id <= kTextIds + 1; id++) {
            total += TextLength(archive.Entry(slot, id));
            const wchar_t* text = archive.Lookup(id, slot);
            FUZZ_CHECK(text != nullptr);
            total += TextLength(text);
        }
    }
    for (int id = -2; id <= kCommonIds + 1; id++) total += TextLength(archive.CommonText(id));
    total += TextLength(archive.LegalText(0)) + TextLength(archive.LegalText(1)) + TextLength(archive.LegalText(2));
    total += TextLength(archive.EnglishCopy());
    // Used, so that no read above is left out.
    static volatile size_t sink;
    sink = total;
}
