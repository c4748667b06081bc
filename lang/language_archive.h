#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The multilingual string archive: found in the program's own file between two marker lines,
// decoded once at start-up and split into a common section, two legal texts and up to 64 language
// slots of 256 texts each. Every text handed out points into the decoded text, which lives as long
// as the process.

inline constexpr int kMaxLanguages = 64;
inline constexpr int kTextIds = 256;
inline constexpr int kCommonIds = 128;
inline constexpr int kEnglishSlot = 1;

using TextTable = const wchar_t* [kTextIds];

// The longest text a translation file may give an id, in UTF-16 code units; the rest is dropped.
// The caption bar above the lens shows as many and a string resource of the program holds as many;
// the longest text of any built-in language has about half. Menus with such items still open (a
// far longer text kept the menu from opening at all), though 255 wide letters are wider than a
// screen.
inline constexpr int kMaxLoadedText = 255;

// Splits text in place into lines (LF or CR LF) and points table[id] at the text after the first "="
// of each line "id=text"; every other entry is null. A last line without a line end is ignored.
void ParseIdLines(wchar_t* text, TextTable& table) noexcept;

// The marker lines around the archive. They are put together here at run time, so the program's
// file holds them only around the archive itself.
inline constexpr size_t kMarker1Length = 45;
inline constexpr size_t kMarker2Length = 44;
void BuildArchiveMarkers(char (&marker1)[kMarker1Length], char (&marker2)[kMarker2Length]) noexcept;

// The block between the markers of a file image; false when a marker is missing or out of order.
bool FindArchiveBlock(const uint8_t* image, size_t size, const uint8_t** block, size_t* blockSize) noexcept;

class LanguageArchive {
public:
    LanguageArchive() noexcept;
    ~LanguageArchive();
    LanguageArchive(const LanguageArchive&) = delete;
    LanguageArchive& operator=(const LanguageArchive&) = delete;

    // Decodes an LZARI block and splits the text. False, with nothing loaded, when the block is
    // shorter than its header, claims a decoded size it cannot hold or that cannot be allocated, or
    // its decode runs far past its end.
    bool LoadBlock(const uint8_t* block, size_t size) noexcept;
    // Splits a decoded archive text (UTF-16 code units, terminated); takes ownership of it.
    bool LoadText(std::unique_ptr<wchar_t[]> text) noexcept;

    int LanguageCount() const noexcept { return m_languageCount; }
    const wchar_t* LanguageName(int slot) const noexcept;  // null without a header
    int Completeness(int slot) const noexcept;
    // A slot's entry for an id, or null when its section has no line for it.
    const wchar_t* Entry(int slot, int id) const noexcept;
    const wchar_t* CommonText(int id) const noexcept;    // ids 0 to 127, escapes applied
    const wchar_t* LegalText(int index) const noexcept;  // 0 English, 1 German
    const wchar_t* EnglishCopy() const noexcept { return m_englishCopy.get(); }

    // The text for an id: the loaded translation once there is one, else the slot of language,
    // else English, else a marker. Never null.
    const wchar_t* Lookup(int id, int language) const noexcept;
    // Whether Lookup finds a text for the id rather than a marker.
    bool Defines(int id, int language) const noexcept;

    // Replaces the loaded translation by the lines of text (taking ownership) and from then on
    // answers every lookup from it. A byte-order mark at the start is no part of the first line;
    // each text is cut to kMaxLoadedText code units.
    void SetTranslation(std::unique_ptr<wchar_t[]> text) noexcept;
    bool TranslationLoaded() const noexcept { return m_translationLoaded; }
    // The loaded translation's entry for an id, or null when it has none (or nothing is loaded).
    const wchar_t* TranslationEntry(int id) const noexcept {
        return id >= 0 && id < kTextIds ? m_translation[id] : nullptr;
    }

private:
    void Clear() noexcept;
    void Split() noexcept;
    void ReadCommonSection(wchar_t* section) noexcept;

    struct Tables {
        TextTable slot[kMaxLanguages];
    };

    std::unique_ptr<wchar_t[]> m_text;
    std::unique_ptr<Tables> m_tables;
    const wchar_t* m_common[kCommonIds] = {};
    const wchar_t* m_legal[2] = {};
    int m_languageCount = 0;
    const wchar_t* m_names[kMaxLanguages] = {};
    wchar_t* m_sections[kMaxLanguages] = {};
    int m_completeness[kMaxLanguages] = {};
    std::unique_ptr<wchar_t[]> m_englishCopy;
    std::unique_ptr<wchar_t[]> m_translationText;
    TextTable m_translation = {};
    bool m_translationLoaded = false;
};

// The slot chosen for a Windows language id (primary language in the low 10 bits, sublanguage in
// the top 6): English for every language without a slot of its own.
int DefaultLanguageSlot(uint16_t languageId) noexcept;

// The process-wide archive and the current language slot (0 German, 1 English, ...), stored
// under "lng".
LanguageArchive& TheLanguageArchive() noexcept;
extern int g_currentLanguage;

// The text of an id in the current language, with the fall-backs; never null. The ids are named in
// lang/text_catalogue.h.
const wchar_t* GetLanguageText(int id) noexcept;
const wchar_t* GetCommonText(int id) noexcept;
