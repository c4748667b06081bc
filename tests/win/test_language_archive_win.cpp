// The language archive in the built program, and translation files, with the real Win32 calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lang/language_archive_win.h"
#include "platform/win.h"
#include "tests/language_headers.h"
#include "version.h"

namespace {

// An unset variable gives an empty string, which the fixture and the marker test both turn into a
// failure.
std::string ProgramUnixPath() {
    const char* exe = std::getenv("OPTIVANE_EXE");
    return exe ? exe : "";
}

// "/build/app.exe" becomes "Z:\build\app.exe", the drive Wine uses for the Unix root. Going
// through unsigned char keeps a byte such as 0xE4 at 0x00E4; a signed char would be widened to
// 0xFFE4. An empty path stays empty.
std::wstring WindowsPath(const std::string& path) {
    std::wstring out;
    if (!path.empty() && path[0] == '/') out = L"Z:";
    for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

// Binary mode keeps every byte, line ends included. A file that can't be opened gives an empty
// string.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& haystack, const std::string& needle) {
    size_t count = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) count++;
    return count;
}

// Loads the program's archive once for the whole suite into the shared TheLanguageArchive. An
// assertion can't stop the tests from the static set-up, so the outcome is kept in s_loaded and
// each test's SetUp checks it.
class BuiltArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::wstring exe = WindowsPath(ProgramUnixPath());
        s_loaded = !exe.empty() && LoadLanguageArchiveFrom(exe.c_str());
    }
    void SetUp() override { ASSERT_TRUE(s_loaded) << "OPTIVANE_EXE: " << ProgramUnixPath(); }
    static bool s_loaded;
    const LanguageArchive& archive = TheLanguageArchive();
};
bool BuiltArchive::s_loaded = false;

// Slots 0 to 27 are the built-in languages, each complete. Slot 28 exists but has neither a name
// nor a single entry.
TEST_F(BuiltArchive, HoldsTwentyEightNamedLanguagesAndAnEmptySlot) {
    ASSERT_EQ(archive.LanguageCount(), 29);
    for (int slot = 0; slot < 28; slot++) {
        EXPECT_STREQ(archive.LanguageName(slot), kBuiltInLanguageHeaders[slot]) << "slot " << slot;
        EXPECT_EQ(archive.Completeness(slot), 100) << "slot " << slot;
    }
    EXPECT_EQ(archive.LanguageName(28), nullptr);
    EXPECT_EQ(archive.Completeness(28), 0);
    for (int id = 0; id < kTextIds; id++) EXPECT_EQ(archive.Entry(28, id), nullptr) << "id " << id;
}

TEST_F(BuiltArchive, EnglishIsTheCatalogue) {
    struct Row {
        int id;
        const wchar_t* text;
    };
    const Row rows[] = {
        {4, OPTIVANE_HOMEPAGE_TEXT},
        {6, L"Close this menu"},
        {7, L"Start with Windows"},
        {8, L"Normal "},
        {9, L"Real time"},
        {10, L"Real time + mouse transparency (working mode)"},
        {11, L"Homepage - More Freeware"},
        {12, L"Donate - Help support my work!"},
        {13, OPTIVANE_DONATE_TEXT},
        {14, L"Help"},
        {15, L"Full-Screen (On/Off)\tF11"},
        {16, L"Close by Mouse-Click "},
        {18, L"Disable Window Border"},
        {19, L"Options"},
        {20, L"Optivane (On/Off)\tL-Win+Esc"},
        {21, L"Hot-Key"},
        {22, L"Exit"},
        {23, L"Don't use Esc (real time)"},
        {24, L"Hide via Esc (Real time)"},
        {25, L"Hide via double ESC (Real time)"},
        {165, L"Follow the keyboard"},
        {166, L"Following the keyboard"},
        {167, L"Following the mouse only"},
        {151, L"Default"},
        {152, L"Profile"},
        {134, L"Left Windows key"},
        {135, L"Right Windows key"},
        {136, L"Ctrl + Alt"},
        {137, L"Alt-Gr"},
        {138, L"Ctrl"},
        {139, L"Alt"},
        {140, L"Right Ctrl"},
        {145, L"Disabled"},
        {101, L"Small program effective solution ;) . "},
        {102, L"Push the Button: "},
        {103, L":::::  Zoom window  :::::"},
        {104, L"# If the lens has Keybord Focus:"},
        {105, L"[+] / [-] = Zoom +/-"},
        {106, L"[Mousewheel +/- ] = Zoom +/-"},
        {107, L"[1-9] = Zoom 1-9 X"},
        {108, L"[LEFT / RIGHT / UP /DOWN] (Arrow keys) = Window size + ([SHIFT]=Fine)"},
        {109, L"[P] / [C] = Put the pixel value on the clipboard"},
        {110, L"[B] = Put the bitmap on the clipboard"},
        {111, L"[E] = Disable Window Border"},
        {112, L"[F1] = Help // [H] = Set Hot-Key"},
        {113,
         L"[X]\t= To-Toggle: [F2] Normal //  [F3] real time // [F4] Real time + mouse transparency (working mode)"},
        {114, L"[F11] or [F] = Full-Screen (on/of)"},
        {115, L"# Always"},
        {116, L"[Windows-Logo+ESC]  = To-Toggle: Hide/Show Optivane"},
        {117, L":::::  This window  :::::"},
        {118, L"[ESC] = Exit  / [T] Totray  / [H] = Set Hot-Key / [L] Language"},
        {122, L"[LEFT / RIGHT / UP /DOWN] (Arrow keys) = Window Pos [CTRL] ([CTRL]+[SHIFT]=Fine)"},
        {169, L"[T] = Save the lens picture as a JPEG or PNG file"},
        {170, L"[Q] / [W] = Zoom 1.33 X / 1.66 X"},
        {171, L"[+] / [-] of the main keyboard = Zoom +/- as well"},
        {172, L"[CTRL] held = The lens stays where it is"},
        {173, L"(The lens takes the keyboard when it appears; [Windows-Logo+ESC] twice gives it back)"},
        {174, L"Rectangular lens"},
        {175, L"Round lens"},
        {176, L"Crosshair"},
        {177, L"Crosshair: "},
        {178, L"[O] = Round or rectangular lens"},
        {179, L"[G] = Crosshair (on/off)"},
        {180, L"Show the pointer"},
        {181, L"Pointer: shown"},
        {182, L"Pointer: hidden"},
        {183, L"[M] = The pointer inside the lens (on/off)"},
        {200, L"Docked view"},
        {201, L"Docked view: "},
        {202, L"[D] = Docked view: a band across the top of the screen (on/off)"},
        {220, L"[Windows-Logo] + [+] / [-] = Zoom +/- (keypad or main keyboard)"},
        {221, L"[CTRL] + [ALT] + [Mousewheel] = Zoom +/- (while the lens is shown)"},
        {222,
         L"Settings file: full_screen_monitor=1 = Full-Screen on one monitor, keep_on_screen=1 = The lens stays "
         L"on the screen"},
        {184, L"Colour copied: "},
        {185, L"Picture copied"},
        {186, L"Border: "},
    };
    for (size_t row = 0; row < std::size(rows); row++) {
        EXPECT_STREQ(archive.Lookup(rows[row].id, kEnglishSlot), rows[row].text) << "row " << row;
    }
    int defined = 0;
    for (int id = 0; id < kTextIds; id++)
        defined += archive.Entry(kEnglishSlot, id) && *archive.Entry(kEnglishSlot, id);
    EXPECT_EQ(defined, 96);
    EXPECT_STREQ(archive.Lookup(119, kEnglishSlot), L"?STRING?");
    std::wstring copy = archive.EnglishCopy();
    EXPECT_EQ(copy.rfind(L"\nTranslatorName=\r\nTranslatorURL=\r\n", 0), 0u);
    for (const wchar_t* group : {L"\r\n[Help]\r\n", L"\r\n[Hot-Key]\r\n", L"\r\n[Profil]\r\n"})
        EXPECT_NE(copy.find(group), std::wstring::npos) << group;
}

TEST_F(BuiltArchive, EveryLanguageTranslatesAndLinksTheProjectPages) {
    for (int slot = 0; slot < 28; slot++) {
        EXPECT_STREQ(archive.Lookup(4, slot), OPTIVANE_HOMEPAGE_TEXT) << "slot " << slot;
        EXPECT_STREQ(archive.Lookup(13, slot), OPTIVANE_DONATE_TEXT) << "slot " << slot;
        if (slot == kEnglishSlot) continue;
        // Most menu texts differ from English; the German ones are known.
        int same = 0;
        // The wstring on the left makes this compare the texts, not the two pointers. A language
        // that merely repeated English would score 10; up to 3 equal texts are accepted.
        for (int id : {6, 7, 9, 14, 18, 22, 23, 110, 134, 145})
            same += std::wstring(archive.Lookup(id, slot)) == archive.Lookup(id, kEnglishSlot);
        EXPECT_LT(same, 4) << "slot " << slot;
    }
    EXPECT_STREQ(archive.Lookup(22, 0), L"Beenden");
    EXPECT_STREQ(archive.Lookup(14, 0), L"Hilfe");
}

TEST_F(BuiltArchive, CommonSectionHasVersionRequestAndAddresses) {
    EXPECT_EQ(std::wstring(GetCommonText(19)), std::wstring(L"Optivane ") + OPTIVANE_VERSION_TEXT);
    std::wstring request = GetCommonText(25);
    EXPECT_EQ(
        request.rfind(L"Please send the string list back to me, with your language, for people in your country\r\n", 0),
        0u);
    // The line ends on both sides make sure that the contact text has a line to itself.
    EXPECT_NE(request.find(std::wstring(L"\r\n") + OPTIVANE_CONTACT_TEXT + L"\r\n"), std::wstring::npos);
    // No backslash followed by "r" may be left over: line ends must arrive as real characters.
    EXPECT_EQ(request.find(L"\\r"), std::wstring::npos);
    EXPECT_EQ(request.substr(request.size() - 2), L"\r\n");
    for (int id : {20, 21, 23, 24}) EXPECT_NE(GetCommonText(id), nullptr) << id;
    EXPECT_STREQ(GetCommonText(20), OPTIVANE_HOMEPAGE_TEXT);
    EXPECT_NE(archive.LegalText(0), nullptr);
    EXPECT_NE(archive.LegalText(1), nullptr);
}

TEST_F(BuiltArchive, GetLanguageTextUsesTheCurrentLanguage) {
    // The current language is a global. The checks below are EXPECTs, which carry on after a
    // failure, so the last line still restores it.
    int saved = g_currentLanguage;
    g_currentLanguage = 0;
    EXPECT_STREQ(GetLanguageText(22), L"Beenden");
    g_currentLanguage = 1;
    EXPECT_STREQ(GetLanguageText(22), L"Exit");
    // The empty slot falls back to English.
    g_currentLanguage = 28;
    EXPECT_STREQ(GetLanguageText(22), L"Exit");
    // An id without a text here comes back as its number followed by "<".
    EXPECT_STREQ(GetLanguageText(255), L"255<");
    g_currentLanguage = saved;
}

// Searches the raw bytes of the program. A second copy of a marker, for instance as a plain
// literal in the code, would raise the count to 2 and fail.
TEST(BuiltProgram, HoldsEachMarkerOnlyAroundTheArchive) {
    std::string exe = ReadBytes(WindowsPath(ProgramUnixPath()));
    ASSERT_FALSE(exe.empty());
    char marker1[kMarker1Length];
    char marker2[kMarker2Length];
    BuildArchiveMarkers(marker1, marker2);
    // Built with an explicit length, since the buffers hold exactly the marker and need no
    // terminator.
    EXPECT_EQ(Count(exe, std::string(marker1, kMarker1Length)), 1u);
    EXPECT_EQ(Count(exe, std::string(marker2, kMarker2Length)), 1u);
}

TEST(DefaultLanguageWin, FollowsTheUserLanguage) {
    int saved = g_currentLanguage;
    // Not a valid slot, so the check fails if the function leaves the value as it was.
    g_currentLanguage = -5;
    ChooseDefaultLanguage();
    EXPECT_EQ(g_currentLanguage, DefaultLanguageSlot(GetUserDefaultLangID()));
    g_currentLanguage = saved;
}

// Each test writes its own translation file and reads it into a new archive without built-in
// texts, so a lookup shows only what the file supplied.
class TranslationFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        // The process id keeps runs at the same time apart. The file isn't created here, which the
        // missing-file test relies on.
        m_path = std::wstring(folder) + L"optivane-translation-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    }
    void TearDown() override { DeleteFileW(m_path.c_str()); }
    void Write(const std::string& bytes) {
        // Binary mode stops the stream from changing line ends; trunc replaces what an earlier
        // Write left.
        std::ofstream out(m_path.c_str(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Writes the low byte first, so U+0412 becomes 12 04, the order that the byte-order mark
    // announces.
    static std::string Utf16(const std::wstring& text) {
        std::string bytes;
        for (wchar_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }
    std::wstring m_path;
    std::unique_ptr<LanguageArchive> m_archive = std::make_unique<LanguageArchive>();
};

TEST_F(TranslationFile, Utf16WithByteOrderMark) {
    // Long enough to take several chunks of the reader.
    std::wstring text = L"\uFEFFPlease don't forget\r\n";
    // 400 lines of 17 to 19 characters come to nearly 15,000 bytes, so the entries that matter lie
    // far behind the start of the file.
    for (int i = 0; i < 400; i++) text += L"; filler line " + std::to_wstring(i) + L"\r\n";
    text += L"22=\u0412\u044B\u0445\u043E\u0434\r\n14=Hilfe \u65E5\u672C\r\n7=no line end";
    Write(Utf16(text));
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    EXPECT_TRUE(m_archive->TranslationLoaded());
    EXPECT_STREQ(m_archive->Lookup(22, 1), L"\u0412\u044B\u0445\u043E\u0434");
    EXPECT_STREQ(m_archive->Lookup(14, 1), L"Hilfe \u65E5\u672C");
    // A last line without a line end is not taken: id 7 gives the same placeholder as id 6, which
    // the file never mentions.
    EXPECT_STREQ(m_archive->Lookup(7, 1), L"?.Str.?");
    EXPECT_STREQ(m_archive->Lookup(6, 1), L"?.Str.?");
}

TEST_F(TranslationFile, WithoutByteOrderMarkTheAnsiCodePage) {
    // UTF-8 and 8-bit files alike go through the ANSI code page.
    const std::string bytes = "22=Beenden \xE4\xF6\n16=\xC3\xA4 utf-8\r\n23=last line without end";
    Write(bytes);
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    // Converts the expected text with the code page of the running system, so the test holds
    // whichever one is set. The UTF-8 pair C3 A4 goes through the same conversion and isn't
    // recognised as one letter.
    auto ansi = [](const char* text) {
        wchar_t out[64] = {};
        MultiByteToWideChar(CP_ACP, 0, text, -1, out, 64);
        return std::wstring(out);
    };
    EXPECT_EQ(std::wstring(m_archive->Lookup(22, 1)), ansi("Beenden \xE4\xF6"));
    EXPECT_EQ(std::wstring(m_archive->Lookup(16, 1)), ansi("\xC3\xA4 utf-8"));
    EXPECT_STREQ(m_archive->Lookup(23, 1), L"?.Str.?");
}

TEST_F(TranslationFile, MissingFileChangesNothing) {
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive) == false);
    EXPECT_FALSE(m_archive->TranslationLoaded());

    // A file that is gone later leaves the translation loaded before.
    Write(Utf16(L"\uFEFF22=Quit\r\n"));
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    DeleteFileW(m_path.c_str());
    EXPECT_FALSE(ReadTranslationFile(m_path.c_str(), *m_archive));
    EXPECT_STREQ(m_archive->Lookup(22, 1), L"Quit");
}

TEST_F(TranslationFile, FirstLineAfterTheByteOrderMarkKeepsItsId) {
    Write(Utf16(L"\uFEFF1=Optivane\r\n22=Quit\r\n"));
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    EXPECT_STREQ(m_archive->Lookup(1, 1), L"Optivane");
    EXPECT_STREQ(m_archive->Lookup(22, 1), L"Quit");
    EXPECT_STREQ(m_archive->Lookup(0, 1), L"?.Str.?");
}

TEST_F(TranslationFile, TextsOfAMebibyteAreCutIn16BitAndAnsiFiles) {
    const std::wstring huge(1 << 20, L'W');
    Write(Utf16(L"\uFEFF22=" + huge + L"\r\n14=Hilfe\r\n"));
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    EXPECT_EQ(std::wstring(m_archive->Lookup(22, 1)), std::wstring(255, L'W'));
    EXPECT_STREQ(m_archive->Lookup(14, 1), L"Hilfe");

    Write("14=Help\r\n22=" + std::string(1 << 20, 'x') + "\r\n6=Close\r\n");
    ASSERT_TRUE(ReadTranslationFile(m_path.c_str(), *m_archive));
    EXPECT_EQ(std::wstring(m_archive->Lookup(22, 1)), std::wstring(255, L'x'));
    EXPECT_STREQ(m_archive->Lookup(14, 1), L"Help");
    EXPECT_STREQ(m_archive->Lookup(6, 1), L"Close");
}

}  // namespace
