#include "lang/language_archive.h"

#include <cstring>
#include <new>
#include <string>

#include "lang/lzari.h"

// May name a slot the archive does not have: Entry then gives null and Lookup falls back to
// English.
int g_currentLanguage = kEnglishSlot;

namespace {

LanguageArchive g_archive;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// A decimal number at the start of a line, read as wcstol would read it (blanks, sign, digits; no
// digits give 0). Values far outside the id range are clamped: they are ignored anyway.
long ReadNumber(const wchar_t* text) {
    while (IsBlank(*text)) text++;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    long value = 0;
    for (; *text >= L'0' && *text <= L'9'; text++) {
        // Further digits are dropped once value has six, so it stays at or below 999999 and cannot
        // overflow: 1234567 reads as 123456, still far above the table limits.
        if (value < 100000) value = value * 10 + (*text - L'0');
    }
    return negative ? -value : value;
}

// Fills the entries below limit from the lines of text; shared by the language sections, the
// common section and translation files.
void ParseLines(wchar_t* text, const wchar_t** table, int limit) {
    // Cleared before the null check, so a missing section leaves an empty table and no pointer
    // into an earlier text survives.
    for (int id = 0; id < limit; id++) table[id] = nullptr;
    if (!text) return;
    wchar_t* line = text;
    for (wchar_t* p = text; *p; p++) {
        if (*p != L'\n') continue;
        *p = 0;
        // The test against text keeps p[-1] inside the buffer when the very first unit is an LF.
        if (p != text && p[-1] == L'\r') p[-1] = 0;
        wchar_t* equals = line;
        while (*equals && *equals != L'=') equals++;
        if (*equals == L'=') {
            long id = ReadNumber(line);
            // A later line with the same id wins. The search stopped at the first equals sign, so
            // 12=a=b gives entry 12 the text a=b.
            if (id >= 0 && id < limit) table[id] = equals + 1;
        }
        line = p + 1;
    }
}

// Up to count units further on, stopping at the end of the text.
wchar_t* Advance(wchar_t* from, wchar_t* end, int count) {
    while (count-- > 0 && from < end) from++;
    return from;
}

// The escapes of the common section: backslash r and backslash n become CR and LF.
void ApplyEscapes(wchar_t* text) {
    // Works in place because out never passes in: each escape turns two units into one, so A,
    // backslash r, backslash n, B shrinks from six units to four.
    wchar_t* out = text;
    for (const wchar_t* in = text; *in; in++) {
        if (in[0] == L'\\' && in[1] == L'r') {
            *out++ = L'\r';
            in++;
        } else if (in[0] == L'\\' && in[1] == L'n') {
            *out++ = L'\n';
            in++;
        } else {
            *out++ = *in;
        }
    }
    *out = 0;
}

// Stricter than Lookup: a line with an empty text does not count towards completeness.
bool HasText(const wchar_t* entry) { return entry && *entry; }

constexpr wchar_t kByteOrderMark = 0xFEFF;

// Ends a text after kMaxLoadedText code units, and before a leading surrogate whose pair the cut
// would split.
void CutLoadedText(wchar_t* text) {
    int length = 0;
    while (length <= kMaxLoadedText && text[length]) length++;
    if (length <= kMaxLoadedText) return;
    int cut = kMaxLoadedText;
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) cut--;
    text[cut] = 0;
}

const uint8_t* Find(const uint8_t* from, const uint8_t* end, const char* pattern, size_t length) {
    while (static_cast<size_t>(end - from) >= length) {
        // Covers just the starts at which the whole pattern still fits, so memcmp cannot read past
        // end. With 50 bytes left and a pattern of 45, memchr looks at 6 positions.
        const void* hit = std::memchr(from, pattern[0], static_cast<size_t>(end - from) - length + 1);
        if (!hit) return nullptr;
        from = static_cast<const uint8_t*>(hit);
        if (std::memcmp(from, pattern, length) == 0) return from;
        from++;
    }
    return nullptr;
}

}  // namespace

void ParseIdLines(wchar_t* text, TextTable& table) noexcept { ParseLines(text, table, kTextIds); }

void BuildArchiveMarkers(char (&marker1)[kMarker1Length], char (&marker2)[kMarker2Length]) noexcept {
    // Read through a volatile, so that no compiler folds the markers into a constant of the file.
    volatile char hyphenSource = '-';
    const char hyphen = hyphenSource;
    const char letters[] = "SDSGDGSDHREETETBCNMJUKR";
    size_t at = 0;
    auto put1 = [&](char c) { marker1[at++] = c; };
    put1('\n');
    put1('<');
    put1('!');
    put1(hyphen);
    put1(' ');
    for (int i = 0; i < 6; i++) put1(hyphen);
    // Stops before the terminating zero of letters, which leaves 23 characters: 5 + 6 + 23 + 10 +
    // 1 fills the 45 of marker1 exactly. The markers carry no terminator.
    for (size_t i = 0; i + 1 < sizeof(letters); i++) put1(letters[i]);
    for (int i = 0; i < 10; i++) put1(hyphen);
    put1('\n');

    at = 0;
    auto put2 = [&](char c) { marker2[at++] = c; };
    put2('\n');
    for (int i = 0; i < 7; i++) put2(hyphen);
    // Here the sum is 1 + 7 + 23 + 8 + 5 = 44; a change to either marker must keep its length
    // constant in step.
    for (size_t i = 0; i + 1 < sizeof(letters); i++) put2(letters[i]);
    for (int i = 0; i < 8; i++) put2(hyphen);
    put2(' ');
    put2(hyphen);
    put2(hyphen);
    put2('>');
    put2('\n');
}

bool FindArchiveBlock(const uint8_t* image, size_t size, const uint8_t** block, size_t* blockSize) noexcept {
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    if (!image) return false;
    const uint8_t* end = image + size;
    const uint8_t* first = Find(image, end, marker1, kMarker1Length);
    // Also searched from the start of the image, so a second marker ahead of the first makes the
    // call fail instead of being skipped. On success the block points into image; on failure the
    // outputs are left alone.
    const uint8_t* second = Find(image, end, marker2, kMarker2Length);
    if (!first || !second || second < first + kMarker1Length) return false;
    *block = first + kMarker1Length;
    *blockSize = static_cast<size_t>(second - *block);
    return true;
}

LanguageArchive::LanguageArchive() noexcept = default;

LanguageArchive::~LanguageArchive() = default;

// Leaves the loaded translation and m_tables alone. The tables point into the freed text until
// Split refills them; a language count of 0 keeps Entry from handing those pointers out.
void LanguageArchive::Clear() noexcept {
    m_text.reset();
    m_englishCopy.reset();
    for (auto& entry : m_common) entry = nullptr;
    m_legal[0] = m_legal[1] = nullptr;
    m_languageCount = 0;
    for (int slot = 0; slot < kMaxLanguages; slot++) {
        m_names[slot] = nullptr;
        m_sections[slot] = nullptr;
        m_completeness[slot] = 0;
    }
}

bool LanguageArchive::LoadBlock(const uint8_t* block, size_t size) noexcept {
    if (!block || size < 4) return false;
    const uint32_t decodedSize = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                                 static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
    // A size that the block cannot hold is a damaged file: nothing is allocated for it.
    if (decodedSize > LZARI::MostDecodedBytes(size)) return false;
    // An odd last byte makes no unit. With a two-byte wchar_t it lands in text[units], hence the
    // extra unit allocated, and the zero written later erases it: 7 bytes give 3 units and an
    // allocation of 6.
    const size_t units = decodedSize / 2;
    // The decoded bytes and two terminating zeros.
    std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[units + 2 + (sizeof(wchar_t) == 2 ? 1 : 0)]());
    if (!text) return false;
    // The decoder's fixed tables (some 20 KB) live on the stack for this one run.
    LZARI decoder;
    // The decoder gets the block with its header, because it reads the size from there itself;
    // decodedSize as capacity limits what it writes.
    bool whole;
    if constexpr (sizeof(wchar_t) == 2) {
        // UTF-16 little-endian straight into the text (Windows is little-endian).
        whole = decoder.DecodeBlock(block, size, reinterpret_cast<uint8_t*>(text.get()), decodedSize);
    } else {
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[decodedSize + 1]());
        if (!bytes) return false;
        whole = decoder.DecodeBlock(block, size, bytes.get(), decodedSize);
        for (size_t i = 0; i < units; i++) text[i] = static_cast<wchar_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    // A decode that ran far past the block's bits: damaged too.
    if (!whole) return false;
    text[units] = 0;
    text[units + 1] = 0;
    return LoadText(std::move(text));
}

bool LanguageArchive::LoadText(std::unique_ptr<wchar_t[]> text) noexcept {
    // Comes before Clear, so a failed allocation, like the failures in LoadBlock, leaves an
    // earlier archive intact. The tables are made once and reused by later loads.
    if (!m_tables) {
        m_tables.reset(new (std::nothrow) Tables());
        if (!m_tables) return false;
    }
    Clear();
    m_text = std::move(text);
    Split();
    return true;
}

void LanguageArchive::Split() noexcept {
    wchar_t* const text = m_text.get();
    if (!text) return;
    wchar_t* const end = text + std::char_traits<wchar_t>::length(text);
    wchar_t* common = nullptr;

    // Sections are separated by "##" anywhere in the text. The scan runs to the original end: the
    // terminators it writes would stop a scan that looks for one.
    int separator = 0;
    for (wchar_t* p = text; p + 1 < end;) {
        if (p[0] != L'#' || p[1] != L'#') {
            p++;
            continue;
        }
        // Ends the preceding section. This also happens for separators beyond the last slot, so
        // slot 63 does not run on into the surplus sections.
        p[0] = 0;
        wchar_t* after = p + 2;
        // Separator 0 opens the common section, 1 and 2 the legal texts and 3 language slot 0, so
        // English in slot 1 follows the fifth separator. Text before the first one is ignored.
        if (separator <= 2) {
            wchar_t* start = Advance(after, end, 2);
            if (separator == 0)
                common = start;
            else
                m_legal[separator - 1] = start;
        } else if (m_languageCount < kMaxLanguages) {
            int slot = m_languageCount++;
            // With a header, the CR becomes the terminator of the name and the section starts at
            // the LF, which ParseLines passes over as an empty line. Without one, two units are
            // skipped as the line end and the name stays null.
            if (after < end && *after == L'=') {
                wchar_t* name = after + 1;
                wchar_t* cr = name;
                while (cr < end && *cr != L'\r') cr++;
                m_names[slot] = name;
                if (cr < end) *cr++ = 0;
                m_sections[slot] = cr;
            } else {
                m_sections[slot] = Advance(after, end, 2);
            }
        }
        separator++;
        p = after;
    }

    // The export hands out the English section as it stands, before it is cut into lines.
    if (m_languageCount > kEnglishSlot && m_sections[kEnglishSlot]) {
        const wchar_t* english = m_sections[kEnglishSlot];
        size_t length = std::char_traits<wchar_t>::length(english);
        // A failed allocation is tolerated: EnglishCopy then returns null, but the load succeeds.
        m_englishCopy.reset(new (std::nothrow) wchar_t[length + 1]);
        if (m_englishCopy) std::char_traits<wchar_t>::copy(m_englishCopy.get(), english, length + 1);
    }

    // Unused slots are parsed with null too, so that none keeps pointers from an earlier load.
    for (int slot = 0; slot < kMaxLanguages; slot++) {
        ParseIdLines(slot < m_languageCount ? m_sections[slot] : nullptr, m_tables->slot[slot]);
    }

    int reference = 0;
    if (m_languageCount > kEnglishSlot) {
        for (int id = 0; id < kTextIds; id++) reference += HasText(m_tables->slot[kEnglishSlot][id]) ? 1 : 0;
    }
    for (int slot = 0; slot < m_languageCount; slot++) {
        int translated = 0;
        // Only ids with a non-empty English text count, which keeps the result between 0 and 100.
        // The percentage is truncated: 199 of 200 gives 99, so 100 means that nothing is missing.
        for (int id = 0; id < kTextIds; id++) {
            if (HasText(m_tables->slot[kEnglishSlot][id]) && HasText(m_tables->slot[slot][id])) translated++;
        }
        m_completeness[slot] =
            reference == 0 ? 0 : static_cast<int>(static_cast<double>(translated) / reference * 100.0);
    }

    ReadCommonSection(common);
}

void LanguageArchive::ReadCommonSection(wchar_t* section) noexcept {
    // Lines are cut before escapes are applied; the other way round, an LF made from an escape
    // would split its own entry. The cast is allowed because the entries point into the writable
    // m_text.
    ParseLines(section, m_common, kCommonIds);
    for (const wchar_t* entry : m_common) {
        if (entry) ApplyEscapes(const_cast<wchar_t*>(entry));
    }
}

const wchar_t* LanguageArchive::LanguageName(int slot) const noexcept {
    return slot >= 0 && slot < m_languageCount ? m_names[slot] : nullptr;
}

int LanguageArchive::Completeness(int slot) const noexcept {
    return slot >= 0 && slot < m_languageCount ? m_completeness[slot] : 0;
}

const wchar_t* LanguageArchive::Entry(int slot, int id) const noexcept {
    if (!m_tables || slot < 0 || slot >= m_languageCount || id < 0 || id >= kTextIds) return nullptr;
    return m_tables->slot[slot][id];
}

const wchar_t* LanguageArchive::CommonText(int id) const noexcept {
    return id >= 0 && id < kCommonIds ? m_common[id] : nullptr;
}

const wchar_t* LanguageArchive::LegalText(int index) const noexcept {
    return index == 0 || index == 1 ? m_legal[index] : nullptr;
}

const wchar_t* LanguageArchive::Lookup(int id, int language) const noexcept {
    if (id > 254 || id < 0) return L"255<";
    // From here on language is ignored, and an id missing from the translation gives a marker
    // instead of the English text.
    if (m_translationLoaded) {
        const wchar_t* loaded = m_translation[id];
        return loaded ? loaded : L"?.Str.?";
    }
    // An entry counts when its line exists, even with an empty text.
    if (const wchar_t* own = Entry(language, id)) return own;
    if (const wchar_t* english = Entry(kEnglishSlot, id)) return english;
    return L"?STRING?";
}

// Follows the same cases as Lookup, so a change to one needs the matching change in the other.
bool LanguageArchive::Defines(int id, int language) const noexcept {
    if (id > 254 || id < 0) return false;
    if (m_translationLoaded) return m_translation[id] != nullptr;
    return Entry(language, id) != nullptr || Entry(kEnglishSlot, id) != nullptr;
}

void LanguageArchive::SetTranslation(std::unique_ptr<wchar_t[]> text) noexcept {
    m_translationText = std::move(text);
    wchar_t* lines = m_translationText.get();
    // The byte-order mark of a UTF-16 file only says how the file is encoded: without it the first
    // line keeps its id.
    if (lines && *lines == kByteOrderMark) lines++;
    ParseIdLines(lines, m_translation);
    for (const wchar_t* entry : m_translation) {
        // Each entry lies in lines, which this object owns and may write.
        if (entry) CutLoadedText(lines + (entry - lines));
    }
    m_translationLoaded = true;
}

int DefaultLanguageSlot(uint16_t languageId) noexcept {
    // For 0x240A the primary language is 0x0A and the sublanguage 9, which selects slot 22; 0x0C0A
    // has sublanguage 3 and selects slot 4.
    const int primary = languageId & 0x3FF;
    const int sublanguage = languageId >> 10;
    switch (primary) {
        case 0x07: return 0;
        case 0x09: return 1;
        case 0x1D: return 2;
        case 0x15: return 3;
        case 0x0A: return sublanguage == 8 || sublanguage == 9 ? 22 : 4;
        case 0x08: return 5;
        case 0x01: return 6;
        case 0x24: return 7;
        case 0x0C: return 8;
        case 0x19: return 9;
        case 0x13: return 10;
        case 0x04: return sublanguage == 1 ? 12 : 11;
        case 0x1A: return 13;
        case 0x0E: return 14;
        case 0x10: return 15;
        case 0x29: return 16;
        case 0x12: return 17;
        case 0x11: return 18;
        case 0x3E: return 19;
        case 0x21: return 20;
        case 0x64: return 21;
        case 0x1F: return 23;
        case 0x22: return 24;
        case 0x0B: return 26;
        default: return kEnglishSlot;
    }
}

LanguageArchive& TheLanguageArchive() noexcept { return g_archive; }

const wchar_t* GetLanguageText(int id) noexcept { return g_archive.Lookup(id, g_currentLanguage); }

// Unlike GetLanguageText this can return null, for an id outside the range or one without a line.
const wchar_t* GetCommonText(int id) noexcept { return g_archive.CommonText(id); }
