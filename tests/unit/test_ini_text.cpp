// Editing the settings file's text: the keys set, every other line as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/ini_file.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string Set(const std::u16string& text, const std::u16string& section, std::vector<IniEntry> entries) {
    return Narrow(SetIniValues(text, section, entries.data(), entries.size()));
}

TEST(IniText, SettingOneKeyChangesOnlyItsLine) {
    struct Case {
        const char16_t* text;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        const char* expected;
    };
    const Case cases[] = {
        // A key that is there: its own line, the rest byte for byte.
        {u"; notes\r\n\r\n[Program]\r\ncx=600\r\ncy=150\r\n\r\n[Mine]\r\ncx=1\r\n", u"Program", u"cx", u"700",
         "; notes\r\n\r\n[Program]\r\ncx=700\r\ncy=150\r\n\r\n[Mine]\r\ncx=1\r\n"},
        // Names without regard to case, blanks around the names, indentation and the key as written.
        {u"[ program ]  \r\n  CX = 600  \r\n", u"Program", u"cx", u"7", "[ program ]  \r\n  CX=7\r\n"},
        // Only the first section of a name and the first line of a key count.
        {u"[Program]\r\nzoom=1\r\nzoom=2\r\n[Program]\r\nzoom=3\r\n", u"Program", u"zoom", u"4",
         "[Program]\r\nzoom=4\r\nzoom=2\r\n[Program]\r\nzoom=3\r\n"},
        // A bare line with the key's name is that key.
        {u"[Program]\r\ncx\r\n", u"Program", u"cx", u"5", "[Program]\r\ncx=5\r\n"},
        // A line that only looks like the key, a comment, or a key of another section stays.
        {u"[Program]\r\n;cx=1\r\ncxx=2\r\n[P2]\r\ncx=3\r\n", u"Program", u"cx", u"9",
         "[Program]\r\n;cx=1\r\ncxx=2\r\ncx=9\r\n[P2]\r\ncx=3\r\n"},
        // A missing key goes after the section's last line that is not blank.
        {u"[Program]\r\na=1\r\n\r\n\r\n[Other]\r\nb=2\r\n", u"Program", u"cx", u"1",
         "[Program]\r\na=1\r\ncx=1\r\n\r\n\r\n[Other]\r\nb=2\r\n"},
        {u"[Program]\r\n[Other]\r\n", u"Program", u"cx", u"1", "[Program]\r\ncx=1\r\n[Other]\r\n"},
        // A missing section goes at the end; a last line without its end gets one first.
        {u"[Other]\r\nb=2", u"Program", u"cx", u"1", "[Other]\r\nb=2\r\n[Program]\r\ncx=1\r\n"},
        {u"", u"Program", u"TestIni", u"eeee", "[Program]\r\nTestIni=eeee\r\n"},
        // A file of "\n" lines gets "\n" lines.
        {u"[Program]\na=1\n", u"Program", u"b", u"2", "[Program]\na=1\nb=2\n"},
        {u"[Program]\na=1", u"Program", u"b", u"2", "[Program]\na=1\nb=2\n"},
        {u"[Program]\na=1", u"Program", u"a", u"3", "[Program]\na=3"},
        // A value that is there already leaves the text as it was.
        {u"[Program]\r\n cx = 600 \r\n", u"Program", u"cx", u"600", "[Program]\r\n cx = 600 \r\n"},
        {u"[Program]\r\ncx\r\n", u"Program", u"cx", u"", "[Program]\r\ncx\r\n"},
        // Keys before the first section belong to none.
        {u"cx=1\r\n[Program]\r\n", u"Program", u"cx", u"2", "cx=1\r\n[Program]\r\ncx=2\r\n"},
        // A line "[name" without its bracket starts no section.
        {u"[Program]\r\n[Other\r\ncx=1\r\n", u"Program", u"cx", u"2", "[Program]\r\n[Other\r\ncx=2\r\n"},
        // A TAB is a blank around names and values, as VT, FF and Ctrl-Z are: the key is changed in its
        // line, no second one is added.
        {u"[Program]\r\nzoom\t=\t3\r\n", u"Program", u"zoom", u"4.000000", "[Program]\r\nzoom=4.000000\r\n"},
        {u"[\tProgram\t]\r\n\tzoom\t=\t3\t\r\n", u"Program", u"zoom", u"3", "[\tProgram\t]\r\n\tzoom\t=\t3\t\r\n"},
        {u"[Program]\r\n\v\x1Azoom\f=3\r\n", u"Program", u"zoom", u"5", "[Program]\r\n\v\x1Azoom=5\r\n"},
        // A lone CR ends a line, and new lines end as the first one does.
        {u"[Program]\rmine=1\rcx=600\r\r[Other]\rcx=1\r", u"Program", u"cx", u"700",
         "[Program]\rmine=1\rcx=700\r\r[Other]\rcx=1\r"},
        {u"[Program]\rmine=1\r\r[Other]\rcx=1\r", u"Program", u"TestIni", u"eeee",
         "[Program]\rmine=1\rTestIni=eeee\r\r[Other]\rcx=1\r"},
        {u"[Program]\n\rcx=1\n\r", u"Program", u"cx", u"2", "[Program]\n\rcx=2\n\r"},
        // A line that starts with ';' is a comment, also when it names the key; one after a blank is not.
        {u"[Program]\r\n;cx=1\r\n", u"Program", u";cx", u"2", "[Program]\r\n;cx=1\r\n;cx=2\r\n"},
        {u"[Program]\r\n ;cx=1\r\n", u"Program", u";cx", u"2", "[Program]\r\n ;cx=2\r\n"},
        // A value read with like quotes around it is that value: the line stays.
        {u"[Program]\r\nzoom=\"3.000000\"\r\nk=' v '\r\n", u"Program", u"zoom", u"3.000000",
         "[Program]\r\nzoom=\"3.000000\"\r\nk=' v '\r\n"},
        {u"[Program]\r\nk=' v '\r\n", u"Program", u"k", u" v ", "[Program]\r\nk=' v '\r\n"},
        {u"[Program]\r\nk=\"v'\r\n", u"Program", u"k", u"v", "[Program]\r\nk=v\r\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Set(c.text, c.section, {{c.key, c.value}}), c.expected) << "case " << i;
    }
}

// A NUL ends a section name, a key name and a value, as the profile functions read them.
TEST(IniText, ANulEndsANameOrAValue) {
    using namespace std::literals;
    const std::vector<IniEntry> cx2{{u"cx", u"2"}};
    EXPECT_EQ(SetIniValues(u"[Program\0 old]\r\ncx=1\r\n"s, u"Program", cx2.data(), 1),
              u"[Program\0 old]\r\ncx=2\r\n"s);
    EXPECT_EQ(SetIniValues(u"[P]\r\ncx\0y=1\r\n"s, u"P", cx2.data(), 1), u"[P]\r\ncx=2\r\n"s);
    EXPECT_EQ(SetIniValues(u"[P]\r\ncx=2\0old\r\n"s, u"P", cx2.data(), 1), u"[P]\r\ncx=2\0old\r\n"s);
    // A line that starts with a NUL has an empty name.
    EXPECT_EQ(SetIniValues(u"[P]\r\n\0cx=1\r\n"s, u"P", cx2.data(), 1), u"[P]\r\n\0cx=1\r\ncx=2\r\n"s);
}

// A value as the profile functions read it from the text.
TEST(IniText, FindingAValue) {
    using namespace std::literals;
    struct Case {
        std::u16string text;
        const char16_t* section;
        const char16_t* key;
        bool found;
        std::u16string value;
    };
    const Case cases[] = {
        {u"[P]\r\n\tk \t= v \x1A\r\n", u"P", u"k", true, u"v"},
        {u"[p]\rK=\"x\"\r", u"P", u"k", true, u"x"},
        {u"[P]\r\nk=' a '\r\n", u"P", u"k", true, u" a "},
        {u"[P]\r\nk=\"\r\n", u"P", u"k", true, u"\""},
        {u"[P]\r\nk=a=b\r\n", u"P", u"k", true, u"a=b"},
        {u"[P]\r\nk=\r\n", u"P", u"k", true, u""},
        {u"[P]\r\nk\r\n", u"P", u"k", false, u""},
        {u"[P]\r\n;k=1\r\n", u"P", u"k", false, u""},
        {u"[P]\r\n;k=1\r\n", u"P", u";k", false, u""},
        {u"[P]\r\n ;k=1\r\n", u"P", u";k", true, u"1"},
        {u"[Q]\r\nk=1\r\n[P]\r\nk=2", u"P", u"k", true, u"2"},
        {u"[P]\r\nk=1\r\nk=3\r\n[P]\r\nk=2\r\n", u"P", u"k", true, u"1"},
        {u"[P]\r\n[Q]\r\nk=1\r\n", u"P", u"k", false, u""},
        {u"[P]\r\n[Q\r\nk=1\r\n", u"P", u"k", true, u"1"},
        {u"[P]\r\nk=a\rz=2\r\n", u"P", u"z", true, u"2"},
        {u"[P\0x]\r\nk=a\0b\r\n"s, u"P", u"k", true, u"a"},
        {u"[P]\r\n\u00c9=1\r\n", u"P", u"\u00e9", false, u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::u16string value = u"<none>";
        EXPECT_EQ(FindIniValue(cases[i].text, cases[i].section, cases[i].key, value), cases[i].found) << "case " << i;
        if (cases[i].found) EXPECT_EQ(Narrow(value), Narrow(cases[i].value)) << "case " << i;
    }
}

TEST(IniText, SeveralKeysInOneEdit) {
    const std::u16string text = u"[Profil-2]\r\nzoom=2.000000\r\n; mine\r\ncx=600\r\n\r\n[Program]\r\nTestIni=eeee\r\n";
    EXPECT_EQ(Set(text, u"Profil-2", {{u"cx", u"700"}, {u"cy", u"150"}, {u"zoom", u"3.000000"}, {u"follow", u"1"}}),
              "[Profil-2]\r\nzoom=3.000000\r\n; mine\r\ncx=700\r\ncy=150\r\nfollow=1\r\n\r\n[Program]\r\n"
              "TestIni=eeee\r\n");
    EXPECT_EQ(Set(u"[A]\r\n", u"Profil-5", {{u"cx", u"1"}, {u"cy", u"2"}}), "[A]\r\n[Profil-5]\r\ncx=1\r\ncy=2\r\n");
    // A key given twice takes its last value, once.
    EXPECT_EQ(Set(u"[P]\r\n", u"P", {{u"k", u"1"}, {u"K", u"2"}}), "[P]\r\nK=2\r\n");
    EXPECT_EQ(Set(u"[P]\r\nk=0\r\n", u"P", {{u"k", u"1"}, {u"k", u"2"}}), "[P]\r\nk=2\r\n");
}

TEST(IniText, UnitsOtherThanAsciiStayAsTheyWere) {
    // The bytes of an 8-bit file come as one unit each; UTF-16 text as its units.
    const std::u16string text = u"[Program]\r\nname=\u00e9\u00ff\r\n[\u4e2d]\r\nk=\U0001F600\r\n";
    const std::u16string out = SetIniValues(text, u"\u4e2d", std::vector<IniEntry>{{u"k", u"1"}}.data(), 1);
    EXPECT_EQ(out, u"[Program]\r\nname=\u00e9\u00ff\r\n[\u4e2d]\r\nk=1\r\n");
    // ASCII case only: an accented capital is another name.
    const std::u16string accented = u"[P]\r\n\u00c9=1\r\n";
    EXPECT_EQ(SetIniValues(accented, u"P", std::vector<IniEntry>{{u"\u00e9", u"2"}}.data(), 1),
              u"[P]\r\n\u00c9=1\r\n\u00e9=2\r\n");
}

}  // namespace
