// The settings store, profiles and the profile submenu on real INI files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "lang/menu_win.h"
#include "settings/profile_win.h"
#include "settings/settings_path_win.h"
#include "settings/settings_store.h"
#include "settings_test_files.h"

using namespace settings_test;

namespace {

// Copies by the stored length, not up to a terminator, so a WideString with a wrong length fails
// the comparison even where its first characters match.
std::wstring S(const WideString& value) { return std::wstring(value.Chars(), static_cast<size_t>(value.Length())); }

// The tests fill this by position, so the order of the fields carries their meaning and a new one
// belongs at the end. Shorter lists leave the rest 0: {1000, 500, 5.5f, 2, 1, 0, 0, 2, 0, 1, 3}
// stops at colorFilter = 3, and shape and the fields after it are 0.
struct LensValues {
    int cx, cy;
    float zoom;
    int mode, fullScreen, border, closeByClick, esc;
    int follow = 0;
    int smoothing = 0;
    int colorFilter = 0;
    int shape = 0;
    int crosshair = 0;
    int pointer = 0;
    int fullScreenMonitor = 0;
    int keepOnScreen = 0;
    int docked = 0;
};

// The lens settings in memory, as the lens holds them between loads and saves.
LensSettings g_memory;

// The list is matched to LensValues by position. Apart from zoom the values are all int there, so
// two swapped entries would still compile and put one setting under another's name.
LensValues Current() {
    return {
        g_memory.cx,           g_memory.cy,           g_memory.zoom,       g_memory.mode,    g_memory.fullScreen,
        g_memory.border,       g_memory.closeByClick, g_memory.escSetting, g_memory.follow,  g_memory.smoothing,
        g_memory.colorFilter,  g_memory.shape,        g_memory.crosshair,  g_memory.pointer, g_memory.fullScreenMonitor,
        g_memory.keepOnScreen, g_memory.docked};
}

// Has to cover the same seventeen fields as Current(). g_memory is global and lives on from test
// to test, so a field left out here would carry a value over from the test before.
void SetCurrent(const LensValues& v) {
    g_memory.cx = v.cx;
    g_memory.cy = v.cy;
    g_memory.zoom = v.zoom;
    g_memory.mode = v.mode;
    g_memory.fullScreen = v.fullScreen;
    g_memory.border = v.border;
    g_memory.closeByClick = v.closeByClick;
    g_memory.escSetting = v.esc;
    g_memory.follow = v.follow;
    g_memory.smoothing = v.smoothing;
    g_memory.colorFilter = v.colorFilter;
    g_memory.shape = v.shape;
    g_memory.crosshair = v.crosshair;
    g_memory.pointer = v.pointer;
    g_memory.fullScreenMonitor = v.fullScreenMonitor;
    g_memory.keepOnScreen = v.keepOnScreen;
    g_memory.docked = v.docked;
}

// What the lens does with the store: load into memory, save from it, switch profiles.
void Load() { g_memory = LoadProfileSettings(g_memory); }
void Save() { SaveProfileSettings(g_memory); }
// The values in memory go in as the fallback: a profile whose section is not in the file gives
// them back unchanged, and keys missing from a section keep what memory held.
void Select(UINT id) { g_memory = SelectProfile(id, g_memory); }

// Uses EXPECT, not ASSERT, so one run reports all fields that differ; the text in where tells
// apart several calls within one test.
void ExpectValues(const LensValues& actual, const LensValues& expected, const char* where) {
    EXPECT_EQ(actual.cx, expected.cx) << where;
    EXPECT_EQ(actual.cy, expected.cy) << where;
    // An exact comparison is enough because the zooms used here (2.5, 3.5, 5.5 and the like) are
    // exact in binary and survive the six decimals of the file.
    EXPECT_EQ(actual.zoom, expected.zoom) << where;
    EXPECT_EQ(actual.mode, expected.mode) << where;
    EXPECT_EQ(actual.fullScreen, expected.fullScreen) << where;
    EXPECT_EQ(actual.border, expected.border) << where;
    EXPECT_EQ(actual.closeByClick, expected.closeByClick) << where;
    EXPECT_EQ(actual.esc, expected.esc) << where;
    EXPECT_EQ(actual.follow, expected.follow) << where;
    EXPECT_EQ(actual.smoothing, expected.smoothing) << where;
    EXPECT_EQ(actual.colorFilter, expected.colorFilter) << where;
    EXPECT_EQ(actual.shape, expected.shape) << where;
    EXPECT_EQ(actual.crosshair, expected.crosshair) << where;
    EXPECT_EQ(actual.pointer, expected.pointer) << where;
    EXPECT_EQ(actual.fullScreenMonitor, expected.fullScreenMonitor) << where;
    EXPECT_EQ(actual.keepOnScreen, expected.keepOnScreen) << where;
    EXPECT_EQ(actual.docked, expected.docked) << where;
}

// The state each test starts from. The eight values given end at esc; follow and the fields after
// it take their initialisers, 0.
constexpr LensValues kDefaults{600, 150, 2.0f, 0, 0, 1, 1, 0};

// The lens keys as the file holds them, in the order they are written.
std::wstring LensLines(const LensValues& v, const std::wstring& zoomText) {
    // The caller writes out the zoom text itself, such as 3.500000, so the number format is
    // checked against a literal and not against a second conversion. The lines are joined by a bar
    // because SectionLines returns a section in that form.
    return L"cx=" + std::to_wstring(v.cx) + L"|cy=" + std::to_wstring(v.cy) + L"|zoom=" + zoomText + L"|zoom_mode=" +
           std::to_wstring(v.mode) + L"|full_screen=" + std::to_wstring(v.fullScreen) + L"|window_border=" +
           std::to_wstring(v.border) + L"|close_by_mouse_down=" + std::to_wstring(v.closeByClick) +
           L"|always_hide_by_esc=" + std::to_wstring(v.esc) + L"|follow=" + std::to_wstring(v.follow) + L"|smoothing=" +
           std::to_wstring(v.smoothing) + L"|color_filter=" + std::to_wstring(v.colorFilter) + L"|shape=" +
           std::to_wstring(v.shape) + L"|crosshair=" + std::to_wstring(v.crosshair) + L"|pointer=" +
           std::to_wstring(v.pointer) + L"|full_screen_monitor=" + std::to_wstring(v.fullScreenMonitor) +
           L"|keep_on_screen=" + std::to_wstring(v.keepOnScreen) + L"|docked=" + std::to_wstring(v.docked);
}

// Points the global SettingsPath and g_currentProfile at a fresh folder for each test and puts
// both back afterwards. g_memory is not put back; SetUp fills it with kDefaults instead.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedProfile = g_currentProfile;
        // The size counts the terminator, so at most 1023 characters are copied and the copy is
        // terminated.
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_folder = e2e::MakeTempFolder(L"store");
        // A failure here leaves SetUp at once, but googletest still calls TearDown. That is why
        // the old profile and path are saved first: TearDown then puts back real values and not
        // the zeroed members.
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_ini.c_str(), 1024);
        SetCurrent(kDefaults);
        g_currentProfile = 0;
    }
    void TearDown() override {
        g_currentProfile = m_savedProfile;
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        e2e::RemoveTree(m_folder);
    }
    void Write(const std::string& text) { WriteTextFile(m_ini, text); }

    std::wstring m_folder;
    std::wstring m_ini;
    int m_savedProfile = 0;
    wchar_t m_savedPath[1024] = {};
};

// Number reading takes the leading digits and stops at the first other character, so 12abc gives
// 12. A text without a number gives 0, while an empty text counts as an absent key and gives the
// fallback. Integers beyond the range of int stop at its ends.
TEST_F(SettingsStore, StoredTextsReadAsIntegersAndDecimals) {
    Write(
        "[Program]\r\n"
        "w1=12abc\r\nw2=abc\r\nw3= -40\r\nw4=99999999999\r\nw5=-99999999999\r\nw6=\r\nw7=2147483647\r\n"
        "z1=1,5\r\nz2=-3\r\nz3=abc\r\nz4=2.500000\r\nz5=\r\nz6=12abc\r\n");
    struct IntCase {
        const wchar_t* key;
        int expected;
    };
    // The fallback of 777 is stored nowhere, so a 0 from "abc" and a fallback from an empty or
    // absent key cannot be mistaken for each other.
    const IntCase ints[] = {{L"w1", 12},
                            {L"w2", 0},
                            {L"w3", -40},
                            {L"w4", std::numeric_limits<int>::max()},
                            {L"w5", std::numeric_limits<int>::min()},
                            {L"w6", 777},
                            {L"w7", 2147483647},
                            {L"absent", 777}};
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ReadProgramInt(ints[i].key, 777), ints[i].expected) << "row " << i;
    struct FloatCase {
        const wchar_t* key;
        float expected;
    };
    // A comma works as the decimal point (1,5 gives 1.5) and a minus sign is not kept (-3 gives
    // 3.0). The fallback 7.25 shows up just for the empty and the absent key.
    const FloatCase floats[] = {{L"z1", 1.5f},  {L"z2", 3.0f},  {L"z3", 0.0f},     {L"z4", 2.5f},
                                {L"z5", 7.25f}, {L"z6", 12.0f}, {L"absent", 7.25f}};
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(ReadProgramFloat(floats[i].key, 7.25f), floats[i].expected) << "row " << i;

    // The file has a blank between the equals sign and -40; it does not belong to the value that
    // is read.
    EXPECT_EQ(S(ReadProgramString(L"w3")), L"-40");
    EXPECT_EQ(S(ReadProgramString(L"absent")), L"");
    // [Program] does hold w1=12, so the fallback of 5 shows that the lookup stays within the
    // section it is given.
    EXPECT_EQ(ReadIniInt(L"Other", L"w1", 5), 5);
}

TEST_F(SettingsStore, TextsLongerThan1023CharactersAreCut) {
    // The buffer holds 1023 characters and the terminator: 1023 and 1024 give the first 1023.
    std::string text;
    // The letters change from place to place, so a text cut at the wrong end or shifted by one
    // differs in content as well as in length.
    for (int i = 0; i < 1030; ++i) text += static_cast<char>('a' + i % 26);
    Write("[Program]\r\nk1023=" + text.substr(0, 1023) + "\r\nk1024=" + text.substr(0, 1024) + "\r\nk1030=" + text +
          "\r\nk1022=" + text.substr(0, 1022) + "\r\n");
    const std::wstring wide(text.begin(), text.end());
    struct Case {
        const wchar_t* key;
        size_t length;
    };
    // The lengths lie on both sides of the limit: 1022 and 1023 come back whole, 1024 loses one
    // character and 1030 loses seven.
    const Case cases[] = {{L"k1022", 1022}, {L"k1023", 1023}, {L"k1024", 1023}, {L"k1030", 1023}};
    for (const Case& c : cases) {
        std::wstring read = S(ReadProgramString(c.key));
        EXPECT_EQ(read.size(), c.length) << c.key;
        EXPECT_EQ(read, wide.substr(0, c.length)) << c.key;
    }
}

// Writes go through the store and are read back with e2e::ReadIni, which shows the text in the
// file itself. The two reads through the store then show that the extreme values survive the round
// trip.
TEST_F(SettingsStore, WrittenTextsAreTheDecimalForms) {
    WriteIniFloat(L"S", L"zoom", 2.5f);
    // Close to the largest float. Its text has 39 digits before the point and seven characters
    // after them, 46 in all, so a number buffer sized for ordinary zooms would not hold it.
    WriteIniFloat(L"S", L"big", 3.0e38f);
    // The smallest int has no positive counterpart, so a conversion that negates first and then
    // prints digits would overflow on it.
    WriteIniInt(L"S", L"min", std::numeric_limits<int>::min());
    WriteIniInt(L"S", L"neg", -40);
    WriteProgramInt(L"lng", 7);
    WriteProgramString(L"hk_new", L"L-Win+ESC");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"S", L"zoom"), L"2.500000");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"S", L"big"), L"300000000549775575777803994281145270272.000000");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"S", L"min"), L"-2147483648");
    EXPECT_EQ(ReadIniInt(L"S", L"min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(ReadIniFloat(L"S", L"big", 0), 3.0e38f);
    EXPECT_EQ(e2e::ReadIni(m_ini, L"S", L"neg"), L"-40");
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"lng"), L"7");
    EXPECT_EQ(S(ReadProgramString(L"hk_new")), L"L-Win+ESC");
}

TEST_F(SettingsStore, SaveWritesTheLensKeysInOrderAndLoadReadsThemBack) {
    const LensValues stored{812, 333, 3.5f, 2, 1, 0, 0, 2, 1, 1, 3, 0, 0, 0, 1, 1};
    SetCurrent(stored);
    Save();
    EXPECT_EQ(SectionLines(m_ini, L"Program"), LensLines(stored, L"3.500000"));

    // Memory is moved away from the stored values first; otherwise a Load that read nothing would
    // pass as well.
    SetCurrent(kDefaults);
    Load();
    ExpectValues(Current(), stored, "after load");
}

// Only 0 and 1 are taken as they stand. An unknown number reads as 0, and so does a text without a
// number.
TEST_F(SettingsStore, AnUnknownFollowValueReadsAsOff) {
    const char* stored[] = {"2", "-1", "abc", "1", "0"};
    const int expected[] = {0, 0, 0, 1, 0};
    for (size_t i = 0; i < std::size(stored); ++i) {
        Write(std::string("[Program]\r\nfollow=") + stored[i] + "\r\n");
        // Starting from 1 shows that the 0 for an unknown value comes from the load and is not the
        // old value kept.
        g_memory.follow = 1;
        Load();
        EXPECT_EQ(g_memory.follow, expected[i]) << "stored " << stored[i];
    }
}

// Smoothing accepts 0 and 1, the colour filter 0 to 3. The number is read first and checked
// afterwards: 2x becomes 2 and is accepted, while 99999999999 stops at the largest int, lies out
// of range and becomes 0.
TEST_F(SettingsStore, UnknownPictureOptionsReadAsTheDefaults) {
    const struct {
        const char* smoothing;
        const char* filter;
        int expectedSmoothing, expectedFilter;
    } rows[] = {{"1", "3", 1, 3},    {"2", "4", 0, 0}, {"-1", "-1", 0, 0},
                {"abc", "2x", 0, 2}, {"0", "1", 0, 1}, {"1", "99999999999", 1, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Write(std::string("[Program]\r\nsmoothing=") + rows[i].smoothing + "\r\ncolor_filter=" + rows[i].filter +
              "\r\n");
        // Neither preset is the default, so an expected 0 has to come from the check of the stored
        // value.
        g_memory.smoothing = 1;
        g_memory.colorFilter = 2;
        Load();
        EXPECT_EQ(g_memory.smoothing, rows[i].expectedSmoothing) << "row " << i;
        EXPECT_EQ(g_memory.colorFilter, rows[i].expectedFilter) << "row " << i;
    }
}

TEST_F(SettingsStore, UnknownViewSettingsReadAsOff) {
    // Each text is stored under both keys, as the two settings follow the same rule. The row 1x
    // gives 1 because reading stops at the x.
    const struct {
        const char* stored;
        int expected;
    } rows[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"abc", 0}, {"1x", 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Write(std::string("[Program]\r\nfull_screen_monitor=") + rows[i].stored +
              "\r\nkeep_on_screen=" + rows[i].stored + "\r\n");
        g_memory.fullScreenMonitor = 1;
        g_memory.keepOnScreen = 1;
        Load();
        EXPECT_EQ(g_memory.fullScreenMonitor, rows[i].expected) << "row " << i;
        EXPECT_EQ(g_memory.keepOnScreen, rows[i].expected) << "row " << i;
    }
}

TEST_F(SettingsStore, AnUnwritableFileKeepsTheValuesInMemory) {
    Write("[Program]\r\ncx=700\r\n");
    // Lives until the end of the test, so the save and the single value below both meet a file
    // that cannot be written.
    ReadOnlyFile readOnly(m_ini);
    ASSERT_TRUE(readOnly.Ok());
    const LensValues changed{900, 400, 4.0f, 1, 0, 1, 1, 0};
    SetCurrent(changed);
    Save();
    WriteProgramInt(L"m_profil", 3);
    ExpectValues(Current(), changed, "after the failed save");
    // The bytes are compared, not the values, so even a rewrite with the same meaning would be
    // noticed.
    EXPECT_EQ(e2e::ReadFileBytes(m_ini), "[Program]\r\ncx=700\r\n");
    // A missing folder: nothing is created, nothing fails loudly.
    lstrcpynW(SettingsPath, (m_folder + L"\\missing\\s.ini").c_str(), 1024);
    Save();
    EXPECT_FALSE(Exists(m_folder + L"\\missing"));
    // With no file to read, each key falls back to the value in memory, so a load here must not
    // reset the lens.
    Load();
    ExpectValues(Current(), changed, "after loading from a missing file");
}

// A stored 9 is used as profile 5 and a stored -1 as profile 0. The number in the file keeps its
// old text, even after a save.
TEST_F(SettingsStore, StoredProfileNumbersOutOfRangeAreClampedButNotWrittenBack) {
    struct Case {
        const char* number;
        int clamped;
        const wchar_t* section;
    };
    const Case cases[] = {{"9", 5, L"Profil-5"}, {"-1", 0, L"Program"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string lens = "cx=640\r\nzoom=4.000000\r\n";
        const std::string number = std::string("m_profil=") + c.number + "\r\n";
        // Profile 0 keeps its lens values in [Program] beside m_profil, the others in a section of
        // their own. The values therefore go where the clamped number leads, and not where the
        // stored one points.
        Write(c.clamped == 0 ? "[Program]\r\n" + number + lens : "[Program]\r\n" + number + "[Profil-5]\r\n" + lens);
        SetCurrent(kDefaults);
        g_currentProfile = 0;

        // This step takes the number as it is stored, 9 or -1. The clamp happens in the Load that
        // follows, so the menu further down is built after it.
        LoadCurrentProfileNumber();
        EXPECT_EQ(g_currentProfile, c.clamped == 5 ? 9 : -1) << "row " << i;
        Load();
        EXPECT_EQ(g_currentProfile, c.clamped) << "row " << i;
        EXPECT_EQ(g_memory.cx, 640) << "row " << i;
        EXPECT_EQ(g_memory.zoom, 4.0f) << "row " << i;
        // cy is not in the file, so it keeps the value memory had before the load.
        EXPECT_EQ(g_memory.cy, kDefaults.cy) << "row " << i;

        Save();
        // The save goes to the section of the clamped profile; for a stored 9 that is [Profil-5].
        EXPECT_EQ(e2e::ReadIni(m_ini, c.section, L"cx"), L"640") << "row " << i;
        EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"m_profil"), std::wstring(c.number, c.number + strlen(c.number)))
            << "row " << i;

        HMENU menu = CreatePopupMenu();
        AppendProfileMenu(menu);
        // GetMenuState returns -1 for a position that does not exist, and that value has the
        // MF_CHECKED bit set. A missing item therefore counts as checked and fails unless it is
        // the one expected to be.
        for (int item = 0; item < 6; ++item)
            EXPECT_EQ((GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_CHECKED) != 0, item == c.clamped)
                << "row " << i << " item " << item;
        DestroyMenu(menu);
    }
}

// Choosing a profile without a section writes only its number. The section appears with the next
// save, and then with the full set of lens keys.
TEST_F(SettingsStore, ANeverStoredProfileKeepsTheLensAndIsCreatedWholeOnTheNextSave) {
    const LensValues inUse{720, 260, 3.0f, 1, 0, 1, 0, 1};
    Write("[Program]\r\ncx=720\r\ncy=260\r\nzoom=3.000000\r\n");
    SetCurrent(inUse);
    // The command ids start at 33110 for profile 0, so 33112 is profile 2.
    Select(33112);
    EXPECT_EQ(g_currentProfile, 2);
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"m_profil"), L"2");
    ExpectValues(Current(), inUse, "after selecting");
    EXPECT_EQ(SectionLines(m_ini, L"Profil-2"), L"");

    Save();
    EXPECT_EQ(SectionLines(m_ini, L"Profil-2"), LensLines(inUse, L"3.000000"));
    // Only m_profil was added here. The save for profile 2 must not fill in the lens keys that
    // [Program] lacks.
    EXPECT_EQ(SectionLines(m_ini, L"Program"), L"cx=720|cy=260|zoom=3.000000|m_profil=2");
}

TEST_F(SettingsStore, SelectingAProfileLoadsItsStoredValuesWithoutSavingTheOldOne) {
    Write(
        "[Program]\r\ncx=700\r\nzoom=2.000000\r\nsmoothing=0\r\ncolor_filter=1\r\n"
        "[Profil-3]\r\ncx=1000\r\ncy=500\r\nzoom=5.500000\r\nzoom_mode=2\r\nfull_screen=1\r\nwindow_border=0\r\n"
        "close_by_mouse_down=0\r\nalways_hide_by_esc=2\r\nsmoothing=1\r\ncolor_filter=3\r\n");
    // Memory differs from the file on purpose (701 against 700), as after changes that were not
    // saved.
    SetCurrent({701, 151, 2.5f, 0, 0, 1, 1, 0});
    Select(33113);
    ExpectValues(Current(), {1000, 500, 5.5f, 2, 1, 0, 0, 2, 0, 1, 3}, "profile 3");
    // Still 700: the switch dropped the unsaved 701 instead of writing it to the old profile.
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"cx"), L"700");

    // The current one again: its stored values come back.
    g_memory.cx = 1;
    g_memory.zoom = 9.0f;
    // Choosing the current profile is not skipped as a change to nothing; it reads the section
    // again, which brings 1000 back over the 1 in memory.
    Select(33113);
    EXPECT_EQ(g_memory.cx, 1000);
    EXPECT_EQ(g_memory.zoom, 5.5f);
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"m_profil"), L"3");

    Select(33110);
    EXPECT_EQ(g_currentProfile, 0);
    EXPECT_EQ(g_memory.cx, 700);
    EXPECT_EQ(g_memory.smoothing, 0);
    EXPECT_EQ(g_memory.colorFilter, 1);
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"m_profil"), L"0");
}

TEST_F(SettingsStore, ProfileRestartReadsAndWritesOnlyItsOwnSection) {
    const std::string program = "[Program]\r\nm_profil=3\r\ncx=640\r\ncy=200\r\nzoom=2.000000\r\n";
    Write(program + "[Profil-3]\r\ncx=999\r\ncy=444\r\nzoom=6.000000\r\n");
    // Taken before the first save, so the comparison below covers m_profil and the lens keys of
    // [Program] together.
    std::wstring programBefore = SectionLines(m_ini, L"Program");

    // What a start does: the number, the profile's settings, and later the saves.
    LoadCurrentProfileNumber();
    Load();
    EXPECT_EQ(g_memory.cx, 999);
    EXPECT_EQ(g_memory.zoom, 6.0f);
    Save();
    EXPECT_EQ(SectionLines(m_ini, L"Program"), programBefore);
    // Of the lens values only cx, cy and zoom were stored. The save writes the full set and takes
    // the others from memory, which still holds the defaults from SetUp.
    EXPECT_EQ(SectionLines(m_ini, L"Profil-3"), LensLines({999, 444, 6.0f, kDefaults.mode, kDefaults.fullScreen,
                                                           kDefaults.border, kDefaults.closeByClick, kDefaults.esc},
                                                          L"6.000000"));
}

TEST_F(SettingsStore, ProfileMenuHasSixItemsInOrderWithTheCurrentOneChecked) {
    g_profileDefaultCaption = L"Default";
    g_profileCaptionStem = L"Profile";
    const wchar_t* captions[] = {L"Default", L"Profile-1", L"Profile-2", L"Profile-3", L"Profile-4", L"Profile-5"};
    for (int current : {0, 3}) {
        // Profile 0 is already current after SetUp. Choosing 3 also stores the number, which the
        // check after the loop reads.
        if (current) Select(33110 + current);
        HMENU menu = CreatePopupMenu();
        EXPECT_EQ(AppendProfileMenu(menu), 1);
        ASSERT_EQ(GetMenuItemCount(menu), 6);
        for (int item = 0; item < 6; ++item) {
            wchar_t text[64] = {};
            // GetMenuItemInfoW writes the length of the text back into cch, so the structure and
            // the buffer are set up anew for each item. With an old cch the next caption could be
            // cut.
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
            info.dwTypeData = text;
            info.cch = 64;
            ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(item), TRUE, &info));
            EXPECT_EQ(info.wID, 33110u + item) << "current " << current << " item " << item;
            EXPECT_EQ(std::wstring(text), captions[item]) << "current " << current << " item " << item;
            EXPECT_EQ((info.fState & MFS_CHECKED) != 0, item == current) << "current " << current << " item " << item;
            EXPECT_EQ(info.fType & MFT_SEPARATOR, 0u);
        }
        DestroyMenu(menu);
    }
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"m_profil"), L"3");

    // The captions follow the language the context menu sets.
    g_profileDefaultCaption = L"Standard";
    g_profileCaptionStem = L"Profil";
    HMENU menu = CreatePopupMenu();
    AppendProfileMenu(menu);
    wchar_t text[64] = {};
    // Looked up by command id here, so 33115 has to lead to the last profile's caption whatever
    // its position.
    GetMenuStringW(menu, 33115, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"Profil-5");
    GetMenuStringW(menu, 33110, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"Standard");
    DestroyMenu(menu);
    // TearDown does not touch the captions, so the test itself leaves the pair it set at its
    // start.
    g_profileDefaultCaption = L"Default";
    g_profileCaptionStem = L"Profile";
}

// Writes that cannot be done whole leave the user's file exactly as it was.

// Whether the file holds exactly the bytes; where it does not, says where they part.
::testing::AssertionResult Holds(const std::wstring& file, const std::string& expected) {
    const std::string bytes = e2e::ReadFileBytes(file);
    if (bytes == expected) return ::testing::AssertionSuccess();
    // Stops at the first differing byte, or at the end of the shorter text if that is a prefix of
    // the other. substr accepts a start equal to the size, so the message below then shows an
    // empty piece.
    size_t at = 0;
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "the file holds " << bytes.size() << " bytes, " << expected.size()
                                         << " expected; they part at byte " << at << ": \"" << bytes.substr(at, 40)
                                         << "\" instead of \"" << expected.substr(at, 40) << "\"";
}

// Changes the first match only. If the text to replace is missing, the result is a marker and not
// the unchanged text, so an expectation built on a wrong assumption fails and names what was not
// found.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? "<" + from + " not found>" : text.replace(at, from.size(), to);
}

class SettingsOnASmallDisk : public SettingsStore {
protected:
    void SetUp() override {
        // The base goes first because it saves the old SettingsPath; after the path of the small
        // volume is set there would be nothing right to save.
        SettingsStore::SetUp();
        m_volume = e2e::PreparedFolder("OPTIVANE_SETTINGS_VOLUME");
        // Only a volume of at most 131072 bytes (128 KiB) in total is accepted; otherwise the test
        // is skipped.
        ULARGE_INTEGER total{};
        if (m_volume.empty() || !GetDiskFreeSpaceExW(m_volume.c_str(), nullptr, &total, nullptr) ||
            total.QuadPart > 131072)
            GTEST_SKIP() << "no small file system prepared";
        for (const std::wstring& name : e2e::FolderEntries(m_volume)) DeleteFileW((m_volume + L"\\" + name).c_str());
        m_file = m_volume + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_file.c_str(), 1024);
    }
    void TearDown() override {
        if (!m_volume.empty())
            for (const std::wstring& name : e2e::FolderEntries(m_volume))
                DeleteFileW((m_volume + L"\\" + name).c_str());
        SettingsStore::TearDown();
    }
    std::wstring m_volume;
    std::wstring m_file;
};

struct FullDiskRow {
    const char* what;
    // Runs twice for each row, once on a full disk and once with room. It must therefore set the
    // memory it needs itself; only g_currentProfile is put back to 0 by the loop before each run.
    std::function<void()> write;
    std::string expected;  // the file after the write with room
};

// Each way the program writes the settings file at `file`, and what the user's file holds after it.
std::vector<FullDiskRow> FullDiskRows(const std::string& user, const std::wstring& file) {
    // The expected texts are built from the user's own file, so each line the write has no
    // business with must survive byte for byte. A key new to the section is expected behind its
    // last key: lng=7 follows docked=0.
    return {
        {"a program value", [] { WriteProgramInt(L"lng", 7); },
         Replaced(user, "docked=0\r\n", "docked=0\r\nlng=7\r\n")},
        {"the lens settings",
         [] {
             // Sixteen values differ from those in the file. docked is left out of the list and
             // stays 0, so its line is not part of the replaced text.
             SetCurrent({812, 333, 3.5f, 2, 1, 0, 0, 2, 1, 1, 3, 1, 1, 1, 1, 1});
             Save();
         },
         Replaced(user,
                  "cx=600\r\ncy=150\r\nzoom=2.000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\n"
                  "close_by_mouse_down=1\r\nalways_hide_by_esc=0\r\nfollow=0\r\nsmoothing=0\r\ncolor_filter=0\r\n"
                  "shape=0\r\ncrosshair=0\r\npointer=0\r\nfull_screen_monitor=0\r\nkeep_on_screen=0\r\n",
                  "cx=812\r\ncy=333\r\nzoom=3.500000\r\nzoom_mode=2\r\nfull_screen=1\r\nwindow_border=0\r\n"
                  "close_by_mouse_down=0\r\nalways_hide_by_esc=2\r\nfollow=1\r\nsmoothing=1\r\ncolor_filter=3\r\n"
                  "shape=1\r\ncrosshair=1\r\npointer=1\r\nfull_screen_monitor=1\r\nkeep_on_screen=1\r\n")},
        {"a new profile section",
         [] {
             // Set directly and not through Select, so m_profil stays as it is in the file and the
             // new section is the only difference expected.
             g_currentProfile = 4;
             SetCurrent({812, 333, 3.5f, 2, 1, 0, 0, 2});
             Save();
         },
         user + "[Profil-4]\r\ncx=812\r\ncy=333\r\nzoom=3.500000\r\nzoom_mode=2\r\nfull_screen=1\r\n"
                "window_border=0\r\nclose_by_mouse_down=0\r\nalways_hide_by_esc=2\r\nfollow=0\r\nsmoothing=0\r\n"
                "color_filter=0\r\nshape=0\r\ncrosshair=0\r\npointer=0\r\nfull_screen_monitor=0\r\n"
                "keep_on_screen=0\r\ndocked=0\r\n"},
        {"a profile switch", [] { Select(33112); }, Replaced(user, "m_profil=0", "m_profil=2")},
        {"the write test", [file] { PassesWriteTest(file.c_str(), L"4711"); },
         Replaced(user, "TestIni=eeee", "TestIni=4711")},
    };
}

TEST_F(SettingsOnASmallDisk, AFullDiskLeavesTheFileAsItWasAndWithRoomTheValueIsWritten) {
    const std::string user = e2e::HandKeptSettingsFile();
    for (const FullDiskRow& row : FullDiskRows(user, m_file)) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(e2e::WriteFileBytes(m_file, user));
        g_currentProfile = 0;
        {
            // The braces limit the filler's life: once it is gone the same write runs again with
            // room, and filler.bin is no longer in the listing.
            e2e::VolumeFiller filler(m_volume);
            ASSERT_TRUE(filler.Full());
            row.write();
            EXPECT_TRUE(Holds(m_file, user));
            // The order of a directory listing is not promised, so it is sorted before the
            // comparison. Any third entry would be a temporary file left behind by the failed
            // write.
            std::vector<std::wstring> entries = e2e::FolderEntries(m_volume);
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(entries, (std::vector<std::wstring>{L"filler.bin", L"settings.ini"})) << "nothing left over";
        }
        // The profile switch and the new section change the current profile even when their write
        // fails. Without this reset the second run would start from another profile.
        g_currentProfile = 0;
        row.write();
        EXPECT_TRUE(Holds(m_file, row.expected));
        EXPECT_EQ(e2e::FolderEntries(m_volume), std::vector<std::wstring>{L"settings.ini"});
    }
    // The write test tells a full disk from a writable file.
    ASSERT_TRUE(e2e::WriteFileBytes(m_file, user));
    // The same file and the same value are tried twice, and only the free room differs between the
    // two calls.
    e2e::VolumeFiller filler(m_volume);
    EXPECT_FALSE(PassesWriteTest(m_file.c_str(), L"815"));
    filler.Release();
    EXPECT_TRUE(PassesWriteTest(m_file.c_str(), L"815"));
}

// A folder that takes no new file (no temporary file beside the settings file) but lets the file itself
// be changed, as a file given its own write access in a folder of the programs: the values go into the
// file in place, and a full disk still leaves it as it was. The file shrinks too where the new text is
// shorter.
TEST_F(SettingsOnASmallDisk, AFolderThatTakesNoFileHasItsFileChangedInPlace) {
    const std::wstring volume = e2e::PreparedFolder("OPTIVANE_KEPT_SETTINGS_VOLUME");
    const std::wstring folder = volume + L"\\locked";
    const std::wstring file = folder + L"\\settings.ini";
    // The order matters: the empty name is ruled out before anything is written. The probe has to
    // fail, as a folder that accepts it is not the case under test, and the settings file must
    // exist already because it could not be created here.
    if (volume.empty() || e2e::WriteFileBytes(folder + L"\\probe", "x") ||
        GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DeleteFileW((folder + L"\\probe").c_str());
        GTEST_SKIP() << "no folder that takes no file but holds one prepared";
    }
    lstrcpynW(SettingsPath, file.c_str(), 1024);
    const std::string user = e2e::HandKeptSettingsFile();
    std::vector<FullDiskRow> rows = FullDiskRows(user, file);
    // A longer value near the top: every byte after it moves.
    const std::wstring longValue(200, L'v');
    // The lambda holds a reference to longValue, which is declared before its use and outlives the
    // calls. The value grows from 4 to 200 characters, so the rest of the file moves by 196 bytes.
    rows.push_back({"a longer value at the top", [&] { WriteProgramString(L"TestIni", longValue.c_str()); },
                    Replaced(user, "TestIni=eeee", "TestIni=" + std::string(200, 'v'))});
    for (const FullDiskRow& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(e2e::WriteFileBytes(file, user));
        g_currentProfile = 0;
        {
            // A text that ends within the file's last 4 KiB block takes no new room and may be written
            // on a full disk; one that goes beyond it cannot, and the file stays as it was.
            e2e::VolumeFiller filler(volume);
            ASSERT_TRUE(filler.Full());
            row.write();
            // Rounds the user's size up to whole 4096-byte blocks: 5000 bytes give 9095 / 4096 = 2
            // blocks, or 8192, and exactly 4096 stays 4096. Above that the write needs a new block
            // and must fail. Below it either text is accepted, but not a mixture of the two.
            if (row.expected.size() > (user.size() + 4095) / 4096 * 4096)
                EXPECT_TRUE(Holds(file, user));
            else
                EXPECT_TRUE(Holds(file, user) || Holds(file, row.expected));
        }
        g_currentProfile = 0;
        row.write();
        EXPECT_TRUE(Holds(file, row.expected));
        EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::wstring>{L"settings.ini"});
    }
    // Shorter: the old end goes.
    ASSERT_TRUE(e2e::WriteFileBytes(file, Replaced(user, "TestIni=eeee", "TestIni=4711")));
    // 4711 becomes 1, so the text is three bytes shorter. Written in place, the file has to be cut
    // as well, or the last three old bytes would remain behind the new end.
    EXPECT_TRUE(PassesWriteTest(file.c_str(), L"1"));
    EXPECT_TRUE(Holds(file, Replaced(user, "TestIni=eeee", "TestIni=1")));
    // Emptied and not deleted: the folder takes no new file, so a deleted one could not be made
    // again and the next run would be skipped.
    e2e::WriteFileBytes(file, "");
}

TEST_F(SettingsStore, AReadOnlyFileAndAFolderThatTakesNoFileStayAsTheyWere) {
    const std::string user = e2e::HandKeptSettingsFile();
    Write(user);
    {
        ReadOnlyFile readOnly(m_ini);
        ASSERT_TRUE(readOnly.Ok());
        SetCurrent({812, 333, 3.5f, 2, 1, 0, 0, 2});
        Save();
        WriteProgramInt(L"lng", 9);
        EXPECT_FALSE(PassesWriteTest(m_ini.c_str(), L"4711"));
    }
    EXPECT_TRUE(Holds(m_ini, user));
    // The attribute alone is enough, even where the process's rights would let it write.
    ASSERT_TRUE(SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_READONLY));
    Save();
    WriteProgramInt(L"lng", 9);
    // The attribute is taken off before the checks, since Windows refuses to delete a read-only
    // file and the clean-up of the folder would fail on it.
    SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(Holds(m_ini, user));
    EXPECT_EQ(e2e::FolderEntries(m_folder), std::vector<std::wstring>{L"settings.ini"});

    const std::wstring locked = e2e::PreparedFolder("OPTIVANE_LOCKED_FOLDER");
    // The probe must fail here too. By this point the read-only cases have been checked, so a skip
    // leaves out just the locked folder.
    if (locked.empty() || e2e::WriteFileBytes(locked + L"\\probe", "x")) {
        DeleteFileW((locked + L"\\probe").c_str());
        GTEST_SKIP() << "no folder that takes no file prepared";
    }
    // The folder has to be empty at the start, or the last check could not tell a file left by the
    // save from an older one.
    ASSERT_TRUE(e2e::FolderEntries(locked).empty());
    lstrcpynW(SettingsPath, (locked + L"\\settings.ini").c_str(), 1024);
    Save();
    WriteProgramInt(L"lng", 9);
    EXPECT_FALSE(PassesWriteTest(SettingsPath, L"4711"));
    EXPECT_TRUE(e2e::FolderEntries(locked).empty());
}

TEST_F(SettingsStore, AFileKeepsItsEncodingAndTheProfileFunctionsReadTheNewValues) {
    // "é" in a note of the user: two bytes in UTF-8, one in the ANSI code page (1252), a unit in UTF-16.
    struct Row {
        const char* what;
        std::string before;
        std::string after;
    };
    // Builds UTF-16 bytes with their mark from plain ASCII, where a tilde stands for é.
    auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii) {
            // Low byte first, then the high byte, which is 0 for ASCII and for é (U+00E9) alike.
            // The big-endian form only swaps the two.
            const char unit[2] = {c == '~' ? '\xE9' : c, '\0'};
            // The strings are made from lists of characters, so the zero byte counts as content
            // and does not end the text.
            bytes += bigEndian ? std::string{unit[1], unit[0]} : std::string{unit[0], unit[1]};
        }
        return bytes;
    };
    const std::string before = "[Program]\r\nnote=caf~\r\ncx=600\r\n";
    const std::string after = "[Program]\r\nnote=caf~\r\ncx=700\r\ncy=2\r\n";
    auto with = [](std::string text, const std::string& e) { return Replaced(text, "~", e); };
    // In the last row the file ends without a line break: cx=600 gets one before cy=2 is added,
    // and both new breaks are LF like the others in that file.
    const Row rows[] = {
        {"ANSI", with(before, "\xE9"), with(after, "\xE9")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + with(before, "\xC3\xA9"), "\xEF\xBB\xBF" + with(after, "\xC3\xA9")},
        {"UTF-16", utf16(before, false), utf16(after, false)},
        {"UTF-16 big-endian", utf16(before, true), utf16(after, true)},
        {"lines ending in LF only", "[Program]\nnote=x\ncx=600", "[Program]\nnote=x\ncx=700\ncy=2\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Write(row.before);
        // Read before the writes and compared with itself afterwards, since how the byte E9 is
        // decoded depends on the code page of the system the test runs on.
        const std::wstring note = S(ReadProgramString(L"note"));
        // The first write replaces an existing value in its line, the second adds a key, so both
        // ways of changing the text meet each encoding.
        WriteProgramInt(L"cx", 700);
        WriteProgramInt(L"cy", 2);
        EXPECT_EQ(e2e::ReadFileBytes(m_ini), row.after);
        EXPECT_EQ(ReadProgramInt(L"cx", 0), 700);
        EXPECT_EQ(ReadProgramInt(L"cy", 0), 2);
        EXPECT_EQ(S(ReadProgramString(L"note")), note);
    }
}

}  // namespace

namespace {

// The structure starts zeroed, so a file that cannot be queried gives no stray time from the
// stack.
FILETIME LastWriteTime(const std::wstring& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

const FILETIME kOld{0xD53E8000u, 0x01C0D0E0u};  // in 2001

// Sets a file's last write time or its creation time to a moment long past.
bool SetOldTimes(const std::wstring& file, bool creation) {
    HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // SetFileTime takes creation, access and write time in that order, and a null pointer leaves
    // that time as it is. Only the one asked for changes.
    const bool set = SetFileTime(handle, creation ? &kOld : nullptr, nullptr, creation ? nullptr : &kOld) != 0;
    CloseHandle(handle);
    return set;
}

// FILETIME has no comparison of its own, and both halves have to agree.
bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

}  // namespace

// A save whose every value the file holds already, however the lines are written (blanks around the
// names and values, TAB among them, like quotes, CR-only lines), leaves the file alone: its bytes and
// its time stay.
TEST_F(SettingsStore, ASaveThatChangesNoValueWritesNothing) {
    // cx is missing because each row below writes it in its own way. The zoom of 3 differs from
    // the default 2, so the load must really happen before the save finds nothing to change.
    const std::string lens =
        "cy=150\r\nzoom=3.000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\n"
        "always_hide_by_esc=0\r\nfollow=0\r\nsmoothing=0\r\ncolor_filter=0\r\nshape=0\r\ncrosshair=0\r\npointer=0\r\n"
        "full_screen_monitor=0\r\nkeep_on_screen=0\r\ndocked=0\r\n";
    // In the first row another section has a cx of its own with the value 1; it must be neither
    // compared with the lens nor changed.
    const std::string rows[] = {
        "[Program]\r\ncx=600\r\n" + lens + "[Mine]\r\ncx=1\r\n",
        "[Program]\r\n\tcx\t=\t600\t\r\n" + lens,
        "[ Program ]\r\n cx = \"600\" \r\n" + lens,
        "[Program]\r" + Replaced(Replaced(lens, "\r\n", "\r"), "cy=150", "cx=600\rcy=150"),
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row.substr(0, 30));
        Write(row);
        // A write straight after the file is made could fall into the same clock step and go
        // unseen. Against a time in 2001 any write shows.
        ASSERT_TRUE(SetOldTimes(m_ini, false));
        const FILETIME before = LastWriteTime(m_ini);
        SetCurrent(kDefaults);
        Load();
        ExpectValues(Current(), {600, 150, 3.0f, 0, 0, 1, 1, 0}, "loaded");
        Save();
        // Writing a single value has to leave an equal value alone just as saving the whole lens
        // does.
        WriteProgramInt(L"cx", 600);
        EXPECT_TRUE(Holds(m_ini, row));
        EXPECT_TRUE(SameTime(LastWriteTime(m_ini), before)) << "the file was written";
        EXPECT_EQ(e2e::FolderEntries(m_folder), std::vector<std::wstring>{L"settings.ini"});
    }
}

// The write test puts nothing into a file that does not read the value back (the profile functions take
// the blanks around a value off, so " 4711 " never reads back); a value that does read back is written.
TEST_F(SettingsStore, TheWriteTestWritesNothingThatDoesNotReadBack) {
    const std::string user = e2e::HandKeptSettingsFile();
    Write(user);
    // The file's own TestIni line must stay as it is, so the refusal has to come before the file
    // is replaced.
    EXPECT_FALSE(PassesWriteTest(m_ini.c_str(), L" 4711 "));
    EXPECT_TRUE(Holds(m_ini, user));
    EXPECT_EQ(e2e::FolderEntries(m_folder), std::vector<std::wstring>{L"settings.ini"});
    EXPECT_TRUE(PassesWriteTest(m_ini.c_str(), L"4711"));
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"TestIni"), L"4711");
    EXPECT_EQ(e2e::FolderEntries(m_folder), std::vector<std::wstring>{L"settings.ini"});
}

// The new file takes the old one's place with its attributes (hidden, archive) and creation time.
TEST_F(SettingsStore, AReplaceKeepsTheAttributesAndTheCreationTime) {
    Write("[Program]\r\ncx=600\r\n");
    ASSERT_TRUE(SetOldTimes(m_ini, true));
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // Read back and not assumed: before holds what the file system really kept, and the checks
    // below compare with that.
    ASSERT_TRUE(GetFileAttributesExW(m_ini.c_str(), GetFileExInfoStandard, &before));
    WriteProgramInt(L"cx", 700);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    ASSERT_TRUE(GetFileAttributesExW(m_ini.c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(e2e::ReadIni(m_ini, L"Program", L"cx"), L"700");
    EXPECT_EQ(after.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, before.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    // Takes the hidden attribute off again before the folder is removed.
    SetFileAttributesW(m_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Under Wine a file's creation time cannot be set: there the check has nothing to see.
    if (SameTime(before.ftCreationTime, kOld)) EXPECT_TRUE(SameTime(after.ftCreationTime, before.ftCreationTime));
    // Comes last so that the value and the creation time have been checked even where the hidden
    // attribute is not kept.
    if (!(before.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) GTEST_SKIP() << "the file system keeps no hidden attribute";
}

// A reader that has the file open at the moment of the rename (another program reading its settings)
// holds it only for a moment: the save waits for it instead of being lost.
TEST_F(SettingsStore, AReaderHoldingTheFileForAMomentDoesNotLoseTheSave) {
    Write("[Program]\r\ncx=600\r\n");
    // Reading and writing are shared, deleting is not. Windows therefore refuses to put another
    // file in this one's place while the handle is open.
    HANDLE reader = CreateFileW(m_ini.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The reader lets go once the new text is whole beside the file, waiting for its rename.
    const std::wstring temporary = m_ini + L".tmp";
    const std::string whole = "[Program]\r\ncx=700\r\n";
    // Needs a thread of its own, as WriteProgramInt below is to wait in this one until the reader
    // is gone.
    std::thread closer([&] {
        // Polls each millisecond until the temporary file holds the complete new text, for at most
        // five seconds. The handle is closed even if that text does not appear, so the wait itself
        // cannot hang the test.
        e2e::WaitFor([&] { return e2e::ReadFileBytes(temporary) == whole; }, e2e::Millis(5000), e2e::Millis(1));
        CloseHandle(reader);
    });
    WriteProgramInt(L"cx", 700);
    // Joined before the checks: the thread refers to local variables, and destroying a std::thread
    // that is still joinable ends the program.
    closer.join();
    EXPECT_TRUE(Holds(m_ini, whole));
    EXPECT_EQ(e2e::FolderEntries(m_folder), std::vector<std::wstring>{L"settings.ini"});
}
