#include "keyboard/hotkey.h"

HotkeyBinding g_hotkey;

namespace {

struct ModifierName {
    const wchar_t* text;
    int32_t code;
};

// The parser tries "R-Win" first on its own, then these in order: the longer names before the
// shorter ones they start with ("Ctrl-Alt" before "Ctrl", "Alt-Gr" before "Alt").
constexpr ModifierName kParseOrder[] = {
    {L"Ctrl-Alt", 2}, {L"Alt-Gr", 3}, {L"Ctrl", 4}, {L"Alt", 5}, {L"R-Ctrl", 6}, {L"Disabled", kModifierDisabled},
    {L"L-Win", 0},
};

// The dialog's preselection: the same names as list positions, with the Windows keys last.
constexpr ModifierName kDisplayOrder[] = {
    {L"Ctrl-Alt", 2}, {L"Alt-Gr", 3},   {L"Ctrl", 4},  {L"Alt", 5},
    {L"R-Ctrl", 6},   {L"Disabled", 7}, {L"R-Win", 1}, {L"L-Win", 0},
};

// Text forms by list position 0..6; any other position is "Disabled".
constexpr const wchar_t* kListTexts[] = {L"L-Win", L"R-Win", L"Ctrl-Alt", L"Alt-Gr", L"Ctrl", L"Alt", L"R-Ctrl"};

constexpr int32_t kMasks[] = {kModLWin, kModRWin, kModLCtrl | kModLAlt, kModRAlt, kModLCtrl, kModLAlt, kModRCtrl};

// Length of name when text starts with it, else 0.
int32_t StartsWith(const wchar_t* text, const wchar_t* name) noexcept {
    int32_t n = 0;
    for (; name[n]; ++n) {
        if (text[n] != name[n]) return 0;
    }
    return n;
}

}  // namespace

int32_t KeyNameToVirtualKey(const wchar_t* text) noexcept {
    if (!text || !text[0]) return 0;
    const wchar_t c0 = text[0];
    const wchar_t c1 = text[1];
    const wchar_t c2 = c1 ? text[2] : L'\0';
    int32_t key = static_cast<int32_t>(c0);
    if (c0 == L'F') {
        if (c1 == L'1' && (c2 == L'0' || c2 == L'1' || c2 == L'2')) {
            key = kVkF10 + (c2 - L'0');
        } else if (c1 >= L'1' && c1 <= L'9') {
            key = kVkF1 + (c1 - L'1');
        }
    }
    if (c0 == L'E' && c1 == L'S' && c2 == L'C') key = kVkEscape;
    return key;
}

void VirtualKeyToKeyName(int32_t key, wchar_t (&text)[kKeyNameSize]) noexcept {
    if (key >= kVkF1 && key <= kVkF12) {
        const int32_t number = key - (kVkF1 - 1);
        int i = 0;
        text[i++] = L'F';
        if (number >= 10) text[i++] = L'1';
        text[i++] = static_cast<wchar_t>(L'0' + number % 10);
        text[i] = L'\0';
    } else if (key == kVkEscape) {
        text[0] = L'E';
        text[1] = L'S';
        text[2] = L'C';
        text[3] = L'\0';
    } else {
        text[0] = static_cast<wchar_t>(key);
        text[1] = L'\0';
    }
}

int32_t ModifierMask(int32_t modifierCode) noexcept {
    if (modifierCode < 0 || modifierCode > 6) return 0;
    return kMasks[modifierCode];
}

WideString FormatHotkey(int32_t listPosition, const wchar_t* keyName) {
    wchar_t key[kKeyNameSize];
    VirtualKeyToKeyName(KeyNameToVirtualKey(keyName), key);
    WideString text(listPosition >= 0 && listPosition <= 6 ? kListTexts[listPosition] : L"Disabled");
    text.Append(L"+");
    text.Append(key);
    return text;
}

WideString HotkeyInForce(const HotkeyBinding& binding) {
    if (binding.modifierMask == 0 || binding.modifierCode < 0 || binding.modifierCode > 6) return WideString();
    wchar_t key[kKeyNameSize];
    VirtualKeyToKeyName(binding.key, key);
    return FormatHotkey(binding.modifierCode, key);
}

int32_t ParseHotkey(const wchar_t* text, HotkeyBinding& binding) noexcept {
    binding.modifierCode = kModifierUnknown;
    if (!text) return kModifierUnknown;
    const wchar_t* scan = text;
    bool matched = false;
    if (int32_t n = StartsWith(scan, L"R-Win")) {
        binding.modifierCode = 1;
        scan += n;
        matched = true;
    }
    for (const ModifierName& name : kParseOrder) {
        if (int32_t n = StartsWith(scan, name.text)) {
            binding.modifierCode = name.code;
            scan += n;
            matched = true;
            break;
        }
    }
    if (!matched) return kModifierUnknown;
    if (*scan == L'+') binding.key = KeyNameToVirtualKey(scan + 1);
    return binding.modifierCode;
}

HotkeyDisplay ParseHotkeyForDisplay(const wchar_t* text) noexcept {
    if (!text || !text[0]) return {0, L""};
    for (const ModifierName& name : kDisplayOrder) {
        if (int32_t n = StartsWith(text, name.text)) {
            // Skip the "+" after the name, but never step over the end of a bare name.
            const wchar_t* key = text + n;
            return {name.code, *key ? key + 1 : key};
        }
    }
    return {0, text + 1};
}

void ApplyStoredHotkey(const wchar_t* stored, HotkeyTarget target, HotkeyBinding& binding) noexcept {
    const wchar_t* text = WideLength(stored) < 4 ? kDefaultHotkeyText : stored;
    ParseHotkey(text, binding);
    binding.modifierMask = ModifierMask(binding.modifierCode);
    binding.command = ID_SHOW_HIDE;
    binding.target = target;
}

void KeyNameAt(int index, wchar_t (&text)[kKeyNameSize]) noexcept {
    text[1] = L'\0';
    if (index < 26) {
        text[0] = static_cast<wchar_t>(L'A' + index);
    } else if (index < 36) {
        text[0] = static_cast<wchar_t>(L'0' + (index - 26));
    } else if (index < 48) {
        VirtualKeyToKeyName(kVkF1 + (index - 36), text);
    } else if (index == 48) {
        text[0] = L'+';
    } else if (index == 49) {
        text[0] = L'-';
    } else {
        VirtualKeyToKeyName(kVkEscape, text);
    }
}
