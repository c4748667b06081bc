// The archive text parser and a translation file on any text: split, every lookup, and the same
// after a translation is loaded.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_lookups.h"
#include "lang/language_archive.h"

namespace {

std::unique_ptr<wchar_t[]> Owned(const std::wstring& text) {
    std::unique_ptr<wchar_t[]> copy(new wchar_t[text.size() + 1]);
    std::wmemcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // The archive text up to the first unit 0, then a translation file's text.
    const std::wstring text = input.TakeText(1 << 20);
    const std::wstring translation = input.RestAsText();
    auto archive = std::make_unique<LanguageArchive>();
    if (!archive->LoadText(Owned(text))) return 0;
    CheckEveryLookup(*archive);
    if (!translation.empty()) {
        archive->SetTranslation(Owned(translation));
        FUZZ_CHECK(archive->TranslationLoaded());
        CheckEveryLookup(*archive);
        // Every loaded text fits a menu item and a caption.
        for (int id = 0; id < kTextIds; id++)
            FUZZ_CHECK(TextLength(archive->TranslationEntry(id)) <= static_cast<size_t>(kMaxLoadedText));
    }
    TextTable table;
    std::unique_ptr<wchar_t[]> lines = Owned(text);
    ParseIdLines(lines.get(), table);
    for (const wchar_t* entry : table) {
        if (entry) FUZZ_CHECK(entry >= lines.get() && entry <= lines.get() + text.size());
    }
    return 0;
}
