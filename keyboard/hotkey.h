#pragma once

#include <cstdint>

#include "base/virtual_keys.h"
#include "base/wide_string.h"
#include "resources/resource.h"

// The window handle type of Windows, declared the same way its headers declare it, so that this
// portable header can name the hotkey's target without including them.
struct HWND__;
using HotkeyTarget = HWND__*;

// Modifier state bits: the hook builds them from the keys held, the hotkey's mask names the ones
// that must be held. Shift plays no part.
constexpr int32_t kModLWin = 0x01;
constexpr int32_t kModRWin = 0x02;
constexpr int32_t kModLAlt = 0x04;
constexpr int32_t kModRAlt = 0x08;
constexpr int32_t kModRCtrl = 0x10;
constexpr int32_t kModLCtrl = 0x20;

// Modifier codes as the parser gives them.
constexpr int32_t kModifierUnknown = -1;
constexpr int32_t kModifierDisabled = 100;

constexpr const wchar_t* kDefaultHotkeyText = L"L-Win+ESC";

// The live hotkey: which modifiers and which key fire which command at which window.
struct HotkeyBinding {
    int32_t modifierCode = 0;  // modifier table code, -1 when the text named no known modifier
    int32_t key = 0;           // virtual-key code of the main key
    int32_t modifierMask = 0;  // modifier state bits that must be held; 0 never fires
    int32_t command = 0;
    HotkeyTarget target = nullptr;
};

// The one process-wide record, all zero until the main window loads it.
extern HotkeyBinding g_hotkey;

// The virtual-key code of a key name ("A", "F12", "ESC", "+"...); any other text gives the code of
// its first character.
int32_t KeyNameToVirtualKey(const wchar_t* text) noexcept;

// The key name of a code: "F1".."F12", "ESC", else the one character with that code.
constexpr int kKeyNameSize = 4;  // three characters and the terminator
void VirtualKeyToKeyName(int32_t key, wchar_t (&text)[kKeyNameSize]) noexcept;

// The modifier state bits that a modifier code requires; 0 for "Disabled" and unknown codes.
int32_t ModifierMask(int32_t modifierCode) noexcept;

// The hotkey text for a position of the dialog's modifier list (0..7, anything else "Disabled")
// and a key name, e.g. "Ctrl-Alt+F12".
WideString FormatHotkey(int32_t listPosition, const wchar_t* keyName);

// The hotkey in force as the dialog writes it ("L-Win+ESC", "Ctrl-Alt+F12"); empty when it can
// never fire ("Disabled", an unknown modifier).
WideString HotkeyInForce(const HotkeyBinding& binding);

// Sets the modifier code and, when the text carries "+key", the key of the binding; returns the
// modifier code. The caller sets the mask.
int32_t ParseHotkey(const wchar_t* text, HotkeyBinding& binding) noexcept;

// What the hotkey dialog preselects for a stored text: the modifier list position and where the
// key name begins inside the text (never past its end).
struct HotkeyDisplay {
    int32_t listPosition;
    const wchar_t* keyName;
};
HotkeyDisplay ParseHotkeyForDisplay(const wchar_t* text) noexcept;

// Puts a stored hotkey text into the binding as the program does at start-up: a text shorter than
// four characters stands for the default, and the binding fires the show/hide command at target.
void ApplyStoredHotkey(const wchar_t* stored, HotkeyTarget target, HotkeyBinding& binding) noexcept;

// The key names the dialog offers, in its order: "A".."Z", "0".."9", "F1".."F12", "+", "-", "ESC".
constexpr int kKeyNameCount = 51;
void KeyNameAt(int index, wchar_t (&text)[kKeyNameSize]) noexcept;
