#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "keyboard/hotkey.h"

namespace {

template <class T, size_t N>
constexpr size_t Count(const T (&)[N]) {
    return N;
}

HotkeyTarget FakeWindow() { return reinterpret_cast<HotkeyTarget>(static_cast<uintptr_t>(0x1234)); }

TEST(Hotkey, KeyNamesToVirtualKeys) {
    struct Case {
        const wchar_t* name;
        int32_t key;
    };
    const Case cases[] = {
        {L"A", 0x41},
        {L"Z", 0x5A},
        {L"0", 0x30},
        {L"9", 0x39},
        {L"F1", 0x70},
        {L"F9", 0x78},
        {L"F10", 0x79},
        {L"F11", 0x7A},
        {L"F12", 0x7B},
        {L"ESC", 0x1B},
        {L"+", 0x2B},
        {L"-", 0x2D},
        // Texts that are no key name give their first character; F and E stay letters.
        {L"F", 0x46},
        {L"E", 0x45},
        {L"F0", 0x46},
        {L"FX", 0x46},
        {L"F1X", 0x70},
        {L"F13", 0x70},
        {L"ES", 0x45},
        {L"esc", 0x65},
        {L"a", 0x61},
        {L"", 0},
        {L"ESCAPE", 0x1B},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        EXPECT_EQ(KeyNameToVirtualKey(cases[i].name), cases[i].key) << "row " << i;
    }
}

TEST(Hotkey, VirtualKeysToKeyNames) {
    struct Case {
        int32_t key;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0x70, L"F1"}, {0x78, L"F9"}, {0x79, L"F10"}, {0x7B, L"F12"}, {0x1B, L"ESC"},
        {0x2B, L"+"},  {0x41, L"A"},  {0x61, L"a"},   {0x6F, L"o"},   {0x7C, L"|"},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        wchar_t name[kKeyNameSize] = {L'?', L'?', L'?', L'?'};
        VirtualKeyToKeyName(cases[i].key, name);
        EXPECT_EQ(std::wstring(name), cases[i].name) << "row " << i;
    }
}

TEST(Hotkey, TheDialogsKeyNamesAreTheirOwnNormalForm) {
    std::wstring all;
    for (int i = 0; i < kKeyNameCount; ++i) {
        wchar_t name[kKeyNameSize];
        KeyNameAt(i, name);
        wchar_t back[kKeyNameSize];
        VirtualKeyToKeyName(KeyNameToVirtualKey(name), back);
        EXPECT_EQ(std::wstring(back), std::wstring(name)) << "index " << i;
        all += name;
        all += L' ';
    }
    EXPECT_EQ(all,
              L"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 "
              L"F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 + - ESC ");
}

TEST(Hotkey, ModifierMasks) {
    const int32_t codes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 100};
    const int32_t masks[] = {0, 0x01, 0x02, 0x24, 0x08, 0x20, 0x04, 0x10, 0, 0};
    for (size_t i = 0; i < Count(codes); ++i) {
        EXPECT_EQ(ModifierMask(codes[i]), masks[i]) << "row " << i;
    }
}

TEST(Hotkey, FormatHotkey) {
    struct Case {
        int32_t position;
        const wchar_t* key;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"ESC", L"L-Win+ESC"},
        {1, L"+", L"R-Win++"},
        {2, L"F12", L"Ctrl-Alt+F12"},
        {3, L"-", L"Alt-Gr+-"},
        {4, L"F1", L"Ctrl+F1"},
        {5, L"0", L"Alt+0"},
        {6, L"Z", L"R-Ctrl+Z"},
        {7, L"ESC", L"Disabled+ESC"},
        {-1, L"ESC", L"Disabled+ESC"},
        {8, L"A", L"Disabled+A"},
        // The key name is normalised through its code.
        {0, L"F1X", L"L-Win+F1"},
        {0, L"ESCAPE", L"L-Win+ESC"},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        EXPECT_EQ(std::wstring(FormatHotkey(cases[i].position, cases[i].key).Chars()), cases[i].text) << "row " << i;
    }
}

// Every choice the dialog can store parses back to the same modifier and key.
TEST(Hotkey, EveryDialogChoiceParsesBack) {
    for (int position = 0; position <= 7; ++position) {
        for (int k = 0; k < kKeyNameCount; ++k) {
            wchar_t name[kKeyNameSize];
            KeyNameAt(k, name);
            WideString text = FormatHotkey(position, name);
            HotkeyBinding binding;
            int32_t code = ParseHotkey(text, binding);
            EXPECT_EQ(code, position == 7 ? kModifierDisabled : position) << position << " " << k;
            EXPECT_EQ(binding.modifierCode, code) << position << " " << k;
            EXPECT_EQ(binding.key, KeyNameToVirtualKey(name)) << position << " " << k;
        }
    }
}

TEST(Hotkey, ParseHotkeyKeepsTheKeyWithoutPlus) {
    struct Case {
        const wchar_t* text;
        int32_t code;
        int32_t key;  // the binding's key was 0x55 before
    };
    const Case cases[] = {
        {L"L-Win+ESC", 0, 0x1B},  {L"R-Win+A", 1, 0x41},   {L"Ctrl-Alt+F12", 2, 0x7B}, {L"Alt-Gr+-", 3, 0x2D},
        {L"Ctrl+F1", 4, 0x70},    {L"Alt++", 5, 0x2B},     {L"R-Ctrl+9", 6, 0x39},     {L"Disabled+ESC", 100, 0x1B},
        {L"L-Win", 0, 0x55},      {L"L-Win-ESC", 0, 0x55}, {L"Win+X", -1, 0x55},       {L"", -1, 0x55},
        {L"l-win+ESC", -1, 0x55}, {L"L-Win+a", 0, 0x61},   {L"Ctrl+", 4, 0},           {L"R-WinAlt+B", 5, 0x42},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        HotkeyBinding binding;
        binding.key = 0x55;
        binding.modifierMask = 0x3F;
        EXPECT_EQ(ParseHotkey(cases[i].text, binding), cases[i].code) << "row " << i;
        EXPECT_EQ(binding.modifierCode, cases[i].code) << "row " << i;
        EXPECT_EQ(binding.key, cases[i].key) << "row " << i;
        EXPECT_EQ(binding.modifierMask, 0x3F) << "row " << i;  // the caller's job
    }
}

TEST(Hotkey, StoredTextsAsLoadedAtStartUp) {
    struct Case {
        const wchar_t* stored;
        int32_t code;
        int32_t key;
        int32_t mask;
    };
    const Case cases[] = {
        {nullptr, 0, 0x1B, 0x01},         {L"", 0, 0x1B, 0x01},          {L"ab", 0, 0x1B, 0x01},
        {L"R-W", 0, 0x1B, 0x01},          {L"L-Win+ESC", 0, 0x1B, 0x01}, {L"R-Win+A", 1, 0x41, 0x02},
        {L"Ctrl-Alt+F12", 2, 0x7B, 0x24}, {L"Alt-Gr+-", 3, 0x2D, 0x08},  {L"Ctrl+Z", 4, 0x5A, 0x20},
        {L"Alt+1", 5, 0x31, 0x04},        {L"R-Ctrl+F5", 6, 0x74, 0x10}, {L"R-Win++", 1, 0x2B, 0x02},
        {L"Disabled+ESC", 100, 0x1B, 0},  {L"Win+X", -1, 0, 0},          {L"Shift+A", -1, 0, 0},
        {L"L-Win", 0, 0, 0x01},           {L"L-Win+a", 0, 0x61, 0x01},   {L"Alt+", 5, 0, 0x04},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        HotkeyBinding binding;
        ApplyStoredHotkey(cases[i].stored, FakeWindow(), binding);
        EXPECT_EQ(binding.modifierCode, cases[i].code) << "row " << i;
        EXPECT_EQ(binding.key, cases[i].key) << "row " << i;
        EXPECT_EQ(binding.modifierMask, cases[i].mask) << "row " << i;
        EXPECT_EQ(binding.command, 32773) << "row " << i;
        EXPECT_EQ(binding.target, FakeWindow()) << "row " << i;
    }
}

// What the menu names as the hotkey: the text the dialog would write for the binding in force.
TEST(Hotkey, TheHotkeyInForceAsTheDialogWritesIt) {
    const struct {
        const wchar_t* stored;
        const wchar_t* inForce;
    } rows[] = {
        {L"L-Win+ESC", L"L-Win+ESC"}, {L"Ctrl-Alt+F12", L"Ctrl-Alt+F12"},
        {L"R-Win+A", L"R-Win+A"},     {L"Alt-Gr+9", L"Alt-Gr+9"},
        {L"R-Ctrl++", L"R-Ctrl++"},   {L"", L"L-Win+ESC"},  // the default
        {L"Disabled+ESC", L""},       {L"Shift+ESC", L""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        HotkeyBinding binding;
        ApplyStoredHotkey(rows[i].stored, nullptr, binding);
        const WideString text = HotkeyInForce(binding);
        EXPECT_EQ(std::wstring(text.Chars(), static_cast<size_t>(text.Length())), rows[i].inForce) << "row " << i;
    }
}

TEST(Hotkey, ParseHotkeyForDisplay) {
    struct Case {
        const wchar_t* text;
        int32_t position;
        const wchar_t* key;
    };
    const Case cases[] = {
        {L"", 0, L""},
        {L"a", 0, L""},
        {L"ab", 0, L"b"},
        {L"Win+X", 0, L"in+X"},
        {L"L-Win+ESC", 0, L"ESC"},
        {L"R-Win+A", 1, L"A"},
        {L"Ctrl-Alt+F12", 2, L"F12"},
        {L"Alt-Gr+-", 3, L"-"},
        {L"Ctrl+F1", 4, L"F1"},
        {L"Alt++", 5, L"+"},
        {L"R-Ctrl+X", 6, L"X"},
        {L"Disabled+ESC", 7, L"ESC"},
        {L"L-Win+esc", 0, L"esc"},
        // A bare name has no key part; the scan stops at the end of the text.
        {L"L-Win", 0, L""},
        {L"Ctrl", 4, L""},
    };
    for (size_t i = 0; i < Count(cases); ++i) {
        HotkeyDisplay display = ParseHotkeyForDisplay(cases[i].text);
        EXPECT_EQ(display.listPosition, cases[i].position) << "row " << i;
        ASSERT_NE(display.keyName, nullptr) << "row " << i;
        EXPECT_EQ(std::wstring(display.keyName), cases[i].key) << "row " << i;
    }
}

}  // namespace
