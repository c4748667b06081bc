// Hotkey texts on any input: parsed for the hook and for the dialog, applied as at start-up, and
// key names and hotkey texts made from any numbers.
#include <cstdint>
#include <cwchar>

#include "fuzz/fuzz_input.h"
#include "keyboard/hotkey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t number = input.Take<int32_t>();
    const int32_t position = input.Take<int32_t>();
    const std::wstring text = input.RestAsText();
    if (text.size() > 4096) return 0;

    HotkeyBinding binding;
    const int32_t code = ParseHotkey(text.c_str(), binding);
    FUZZ_CHECK(code == binding.modifierCode);
    const HotkeyDisplay display = ParseHotkeyForDisplay(text.c_str());
    if (!text.empty()) FUZZ_CHECK(display.keyName >= text.c_str() && display.keyName <= text.c_str() + text.size());
    FUZZ_CHECK(display.listPosition >= 0 && display.listPosition <= 7);
    HotkeyBinding applied;
    ApplyStoredHotkey(text.c_str(), nullptr, applied);
    FUZZ_CHECK(applied.modifierMask == ModifierMask(applied.modifierCode));

    KeyNameToVirtualKey(text.c_str());
    wchar_t name[kKeyNameSize];
    VirtualKeyToKeyName(number, name);
    FUZZ_CHECK(std::wcslen(name) < kKeyNameSize);
    KeyNameAt(position, name);
    FUZZ_CHECK(std::wcslen(name) < kKeyNameSize);
    ModifierMask(number);
    const WideString formatted = FormatHotkey(position, text.c_str());
    FUZZ_CHECK(formatted.Length() <= 12);  // "Ctrl-Alt+" and a key name of up to three characters
    return 0;
}
