#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "lang/menu.h"
#include "tests/language_headers.h"

namespace {

// The English texts the menu shows, as the program's English section has them.
const wchar_t* EnglishText(int id) {
    static const std::map<int, const wchar_t*> texts = {
        {6, L"Close this menu"},
        {7, L"Start with Windows"},
        {8, L"Normal "},
        {9, L"Real time"},
        {10, L"Real time + mouse transparency (working mode)"},
        {11, L"Homepage - More Freeware"},
        {12, L"Donate - Help support my work!"},
        {14, L"Help"},
        {15, L"Full-Screen (On/Off)\tF11"},
        {16, L"Close by Mouse-Click "},
        {165, L"Follow the keyboard"},
        {200, L"Docked view"},
        {18, L"Disable Window Border"},
        {19, L"Options"},
        {20, L"Optivane (On/Off)\tL-Win+Esc"},
        {21, L"Hot-Key"},
        {22, L"Exit"},
        {23, L"Don't use Esc (real time)"},
        {24, L"Hide via Esc (Real time)"},
        {25, L"Hide via double ESC (Real time)"},
        {153, L"Picture"},
        {154, L"Normal colours"},
        {155, L"Inverted colours"},
        {156, L"Greyscale"},
        {157, L"Inverted greyscale"},
        {158, L"Smooth picture"},
        {174, L"Rectangular lens"},
        {175, L"Round lens"},
        {176, L"Crosshair"},
        {180, L"Show the pointer"},
    };
    auto found = texts.find(id);
    return found == texts.end() ? L"?STRING?" : found->second;
}

ContextMenuState BuiltInState() {
    ContextMenuState state;
    for (const wchar_t* header : kBuiltInLanguageHeaders)
        state.languages.push_back(MenuLanguage{header, state.languages.size() == 2 ? 80 : 100});
    state.languages.push_back(MenuLanguage{nullptr, 0});  // the 29th slot, without a name
    state.currentLanguage = 1;
    state.profileDefaultCaption = L"Default";
    state.profileCaptionStem = L"Profile";
    state.programName = L"Optivane";
    state.version = L"5.88.1";
    state.hotkey = L"Ctrl-Alt+F12";
    state.text = EnglishText;
    return state;
}

// One entry of a menu in a form that reads well in a failure message.
std::wstring Describe(const MenuItem& item) {
    if (item.flags & kMenuSeparator) return L"----";
    std::wstring text = item.text + L" #" + std::to_wstring(item.command);
    if (item.flags & kMenuGrayed) text += L" grey";
    if (item.flags & kMenuChecked) text += L" check";
    if (item.flags & kMenuRadio) text += L" radio";
    if (!item.submenu.empty()) text += L" >" + std::to_wstring(item.submenu.size());
    return text;
}

std::vector<std::wstring> Describe(const std::vector<MenuItem>& items) {
    std::vector<std::wstring> lines;
    for (const MenuItem& item : items) lines.push_back(Describe(item));
    return lines;
}

const MenuItem* FindCommand(const std::vector<MenuItem>& items, unsigned command) {
    for (const MenuItem& item : items) {
        if (!(item.flags & kMenuSeparator) && item.submenu.empty() && item.command == command) return &item;
        if (const MenuItem* inner = FindCommand(item.submenu, command)) return inner;
    }
    return nullptr;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

void ExpectMenu(const std::vector<MenuItem>& items, const std::vector<std::wstring>& expected) {
    std::vector<std::wstring> actual = Describe(items);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Narrow(actual[i]), Narrow(expected[i])) << "position " << i + 1;
}

TEST(ContextMenuModel, MainMenuInOrderWithLayeredWindows) {
    ContextMenuState state = BuiltInState();
    ExpectMenu(BuildContextMenu(state), {
                                            L"Language #0 >31",
                                            L"----",
                                            L"Profile #0 >6",
                                            L"----",
                                            L"Homepage - More Freeware #32775",
                                            L"Donate - Help support my work! #32790",
                                            L"----",
                                            L"Help (Optivane 5.88.1) #32776",
                                            L"----",
                                            L"Hot-Key #32777",
                                            L"Full-Screen (On/Off)\tF11 #32791",
                                            L"Docked view #20040",
                                            L"Close by Mouse-Click  #20012 check",
                                            L"Follow the keyboard #20016",
                                            L"----",
                                            L"Don't use Esc (real time) #20013 check",
                                            L"Hide via Esc (Real time) #20014",
                                            L"Hide via double ESC (Real time) #20015",
                                            L"----",
                                            L"Optivane (On/Off)\tCtrl-Alt+F12 #32773",
                                            L"----",
                                            L"Optivane 5.88.1 Options: #0 grey",
                                            L"Normal  \tF2 #11110 check",
                                            L"Real time \tF3 #11111",
                                            L"Real time + mouse transparency (working mode) \tF4 #11112",
                                            L"Picture #0 >12",
                                            L"----",
                                            L"Close this menu #0",
                                            L"Disable Window Border #32792",
                                            L"Start with Windows #32778",
                                            L"----",
                                            L"Exit #105",
                                        });
}

// The Part's 21 entries, "Follow the keyboard" and "Docked view".
TEST(ContextMenuModel, WithoutLayeredWindowsTwentyThreeEntriesAndNoModes) {
    ContextMenuState state = BuiltInState();
    state.layeredWindows = false;
    state.border = 0;
    std::vector<MenuItem> menu = BuildContextMenu(state);
    EXPECT_EQ(menu.size(), 23u);
    EXPECT_EQ(Describe(menu[19]), L"Optivane (On/Off)\tCtrl-Alt+F12 #32773");
    EXPECT_EQ(Describe(menu[20]), L"Start with Windows #32778");
    EXPECT_EQ(Describe(menu[22]), L"Exit #105");
    for (unsigned command : {11110u, 11111u, 11112u, 32792u}) EXPECT_EQ(FindCommand(menu, command), nullptr) << command;
}

TEST(ContextMenuModel, LanguageSubmenuOfTheBuiltInArchive) {
    ContextMenuState state = BuiltInState();
    state.currentLanguage = 0;
    const std::vector<MenuItem> languages = BuildContextMenu(state)[0].submenu;
    ASSERT_EQ(languages.size(), 28u + 3u);
    EXPECT_EQ(Describe(languages[0]), L"Deutsch\tGerman / 100 % #33000 grey");
    EXPECT_EQ(Describe(languages[1]), L"Englisch\tEnglish / 100 % #33001");
    EXPECT_EQ(Describe(languages[2]), L"Swedish\tSvenska / 80 % #33002");
    EXPECT_EQ(Describe(languages[27]), L"Flemish\tBelgium / 100 % #33027");
    EXPECT_EQ(Describe(languages[28]), L"----");
    EXPECT_EQ(Describe(languages[29]), L"Translate #33101");
    EXPECT_EQ(Describe(languages[30]), L"Load from File (Unicode) #33121");
    for (size_t i = 1; i < languages.size(); ++i) EXPECT_EQ(languages[i].flags & kMenuGrayed, 0u) << i;
    EXPECT_EQ(FindCommand(languages, 33028), nullptr);  // the slot without a name
}

TEST(ContextMenuModel, ShortHeadersAndUnlistedCurrentLanguages) {
    struct Case {
        const char* what;
        int currentLanguage;
        const wchar_t* header3;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"a header of five characters is not listed",
         1,
         L"Polsk",
         {L"Deutsch\tGerman / 100 % #33000", L"Englisch\tEnglish / 100 % #33001 grey"}},
        {"six characters are",
         1,
         L"Polski",
         {L"Deutsch\tGerman / 100 % #33000", L"Englisch\tEnglish / 100 % #33001 grey", L"Polski / 100 % #33003"}},
        {"the current slot is not listed: nothing greyed",
         3,
         L"Polsk",
         {L"Deutsch\tGerman / 100 % #33000", L"Englisch\tEnglish / 100 % #33001"}},
        {"current language beyond the slots",
         50,
         L"Polski",
         {L"Deutsch\tGerman / 100 % #33000", L"Englisch\tEnglish / 100 % #33001", L"Polski / 100 % #33003"}},
        {"negative current language",
         -1,
         L"Polski",
         {L"Deutsch\tGerman / 100 % #33000", L"Englisch\tEnglish / 100 % #33001", L"Polski / 100 % #33003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextMenuState state = BuiltInState();
        state.languages = {{L"Deutsch\tGerman", 100}, {L"Englisch\tEnglish", 100}, {nullptr, 0}, {c.header3, 100}};
        state.currentLanguage = c.currentLanguage;
        std::vector<MenuItem> languages = BuildContextMenu(state)[0].submenu;
        languages.resize(languages.size() - 3);  // the separator and the two tools
        ExpectMenu(languages, c.expected);
    }
}

TEST(ContextMenuModel, NumberedLanguagesWithTheDeveloperMarker) {
    ContextMenuState state = BuiltInState();
    state.developerMarker = true;
    state.languages[26].completeness = 7;
    const std::vector<MenuItem> languages = BuildContextMenu(state)[0].submenu;
    EXPECT_EQ(Describe(languages[0]), L"0) Deutsch\tGerman | 100 % #33000");
    EXPECT_EQ(Describe(languages[1]), L"1) Englisch\tEnglish | 100 % #33001 grey");
    EXPECT_EQ(Describe(languages[26]), L"26) Finnish\tSuomi | 7 % #33026");
}

TEST(ContextMenuModel, CheckMarksFollowEachInput) {
    struct Case {
        const char* what;
        void (*change)(ContextMenuState&);
        std::vector<unsigned> checked;  // every checked command of the main menu and the profile submenu
    };
    const Case cases[] = {
        {"as started", [](ContextMenuState&) {}, {33110, 20012, 20013, 11110}},
        {"close-by-click off", [](ContextMenuState& s) { s.closeByClick = 0; }, {33110, 20013, 11110}},
        {"close-by-click any non-zero", [](ContextMenuState& s) { s.closeByClick = 7; }, {33110, 20012, 20013, 11110}},
        {"following the keyboard", [](ContextMenuState& s) { s.follow = 1; }, {33110, 20012, 20016, 20013, 11110}},
        {"docked", [](ContextMenuState& s) { s.docked = 1; }, {33110, 20040, 20012, 20013, 11110}},
        {"Esc 1", [](ContextMenuState& s) { s.escSetting = 1; }, {33110, 20012, 20014, 11110}},
        {"Esc 2", [](ContextMenuState& s) { s.escSetting = 2; }, {33110, 20012, 20015, 11110}},
        {"Esc out of range", [](ContextMenuState& s) { s.escSetting = 3; }, {33110, 20012, 11110}},
        {"mode 1", [](ContextMenuState& s) { s.mode = 1; }, {33110, 20012, 20013, 11111}},
        {"mode 2", [](ContextMenuState& s) { s.mode = 2; }, {33110, 20012, 20013, 11112}},
        {"mode out of range", [](ContextMenuState& s) { s.mode = 3; }, {33110, 20012, 20013}},
        {"no border", [](ContextMenuState& s) { s.border = 0; }, {33110, 20012, 20013, 11110, 32792}},
        {"autostart", [](ContextMenuState& s) { s.autostart = 1; }, {33110, 20012, 20013, 11110, 32778}},
        {"profile 3", [](ContextMenuState& s) { s.currentProfile = 3; }, {33113, 20012, 20013, 11110}},
        {"profile 5", [](ContextMenuState& s) { s.currentProfile = 5; }, {33115, 20012, 20013, 11110}},
        {"profile out of range", [](ContextMenuState& s) { s.currentProfile = 9; }, {20012, 20013, 11110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContextMenuState state = BuiltInState();
        c.change(state);
        std::vector<MenuItem> menu = BuildContextMenu(state);
        std::vector<unsigned> checked;
        for (const MenuItem& item : menu[2].submenu)
            if (item.flags & kMenuChecked) checked.push_back(item.command);
        for (const MenuItem& item : menu)
            if (item.flags & kMenuChecked) checked.push_back(item.command);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(ContextMenuModel, PictureSubmenuUnderTheModesWithTheFiltersAsRadioItems) {
    struct Case {
        int colorFilter, smoothing, shape, crosshair, pointer;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {0,
         0,
         0,
         0,
         0,
         {L"Normal colours #20020 check radio", L"Inverted colours #20021 radio", L"Greyscale #20022 radio",
          L"Inverted greyscale #20023 radio", L"----", L"Smooth picture #20024", L"----",
          L"Rectangular lens #20025 check radio", L"Round lens #20026 radio", L"----", L"Crosshair #20027",
          L"Show the pointer #20028"}},
        {3,
         1,
         1,
         1,
         1,
         {L"Normal colours #20020 radio", L"Inverted colours #20021 radio", L"Greyscale #20022 radio",
          L"Inverted greyscale #20023 check radio", L"----", L"Smooth picture #20024 check", L"----",
          L"Rectangular lens #20025 radio", L"Round lens #20026 check radio", L"----", L"Crosshair #20027 check",
          L"Show the pointer #20028 check"}},
        // Values the program does not know: no filter checked, the rectangle.
        {5,
         0,
         7,
         0,
         0,
         {L"Normal colours #20020 radio", L"Inverted colours #20021 radio", L"Greyscale #20022 radio",
          L"Inverted greyscale #20023 radio", L"----", L"Smooth picture #20024", L"----",
          L"Rectangular lens #20025 check radio", L"Round lens #20026 radio", L"----", L"Crosshair #20027",
          L"Show the pointer #20028"}},
    };
    for (const Case& c : cases) {
        ContextMenuState state = BuiltInState();
        state.colorFilter = c.colorFilter;
        state.smoothing = c.smoothing;
        state.shape = c.shape;
        state.crosshair = c.crosshair;
        state.pointer = c.pointer;
        std::vector<MenuItem> menu = BuildContextMenu(state);
        ASSERT_EQ(Describe(menu[25]), L"Picture #0 >12");
        SCOPED_TRACE(c.colorFilter);
        ExpectMenu(menu[25].submenu, c.expected);
    }
}

TEST(ContextMenuModel, ProfileSubmenuFromTheCaptions) {
    ContextMenuState state = BuiltInState();
    state.profileDefaultCaption = L"Standard";
    state.profileCaptionStem = L"Profil";
    state.currentProfile = 2;
    std::vector<MenuItem> menu = BuildContextMenu(state);
    EXPECT_EQ(Describe(menu[2]), L"Profil #0 >6");
    ExpectMenu(menu[2].submenu, {L"Standard #33110", L"Profil-1 #33111", L"Profil-2 #33112 check", L"Profil-3 #33113",
                                 L"Profil-4 #33114", L"Profil-5 #33115"});
}

TEST(ContextMenuModel, TextsComeFromTheLookup) {
    // A translation that defines only "Exit": every other text shows the lookup's marker.
    ContextMenuState state = BuiltInState();
    state.text = [](int id) { return id == 22 ? L"Beenden" : L"?.Str.?"; };
    std::vector<MenuItem> menu = BuildContextMenu(state);
    EXPECT_EQ(menu.back().text, L"Beenden");
    EXPECT_EQ(menu[4].text, L"?.Str.?");
    EXPECT_EQ(menu[7].text, L"?.Str.? (Optivane 5.88.1)");
    EXPECT_EQ(menu[11].text, L"?.Str.?");  // "Docked view"
    EXPECT_EQ(menu[13].text, L"?.Str.?");  // "Follow the keyboard"
    EXPECT_EQ(menu[21].text, L"Optivane 5.88.1 ?.Str.?:");
    EXPECT_EQ(menu[22].text, L"?.Str.? \tF2");
    EXPECT_EQ(menu[0].text, L"Language");
}

// The show/hide item names the hotkey in force after a TAB, whatever key hint the language's text
// has (a TAB or the two characters of older texts) and whether it has one at all.
TEST(ContextMenuModel, TheShowHideItemNamesTheHotkeyInForce) {
    const struct {
        const wchar_t* text;
        const wchar_t* hotkey;
        const wchar_t* item;
    } rows[] = {
        {L"Optivane (On/Off)\tL-Win+Esc", L"L-Win+ESC", L"Optivane (On/Off)\tL-Win+ESC"},
        {L"Optivane (On/Off)\tL-Win+Esc", L"Ctrl-Alt+F12", L"Optivane (On/Off)\tCtrl-Alt+F12"},
        {L"Optivane (Ein/Aus)\\tL-Win+Esc", L"R-Win+A", L"Optivane (Ein/Aus)\tR-Win+A"},
        {L"Optivane (On/Off)", L"Alt+F1", L"Optivane (On/Off)\tAlt+F1"},
        {L"Optivane (On/Off)\tL-Win+Esc", L"", L"Optivane (On/Off)"},
        {L"?.Str.?", L"L-Win+ESC", L"?.Str.?\tL-Win+ESC"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(ShowHideItemText(rows[i].text, rows[i].hotkey), rows[i].item) << "row " << i;
}

}  // namespace
