#pragma once

#include <cstdint>

// The virtual-key codes the program's portable code names, with their Windows values: the hotkey and
// its hook, and the lens's own keys.
constexpr int32_t kVkControl = 0x11;  // either Ctrl key
constexpr int32_t kVkMenu = 0x12;     // either Alt key
constexpr int32_t kVkEscape = 0x1B;
constexpr int32_t kVkLeft = 0x25;
constexpr int32_t kVkUp = 0x26;
constexpr int32_t kVkRight = 0x27;
constexpr int32_t kVkDown = 0x28;
constexpr int32_t kVkLWin = 0x5B;
constexpr int32_t kVkRWin = 0x5C;
constexpr int32_t kVkAdd = 0x6B;       // numeric-keypad plus
constexpr int32_t kVkSubtract = 0x6D;  // numeric-keypad minus
constexpr int32_t kVkF1 = 0x70;
constexpr int32_t kVkF10 = 0x79;
constexpr int32_t kVkF11 = 0x7A;
constexpr int32_t kVkF12 = 0x7B;
constexpr int32_t kVkLControl = 0xA2;
constexpr int32_t kVkRControl = 0xA3;
constexpr int32_t kVkLMenu = 0xA4;
constexpr int32_t kVkRMenu = 0xA5;
constexpr int32_t kVkOemPlus = 0xBB;   // the main keyboard's "=/+" key
constexpr int32_t kVkOemMinus = 0xBD;  // the main keyboard's "-" key

// The keys that zoom with the left Windows key: plus and minus of the keypad and of the main
// keyboard, for keyboards without a keypad.
constexpr bool IsZoomInKey(int32_t key) { return key == kVkAdd || key == kVkOemPlus; }
constexpr bool IsZoomOutKey(int32_t key) { return key == kVkSubtract || key == kVkOemMinus; }
constexpr bool IsZoomKey(int32_t key) { return IsZoomInKey(key) || IsZoomOutKey(key); }
