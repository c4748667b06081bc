#include <gtest/gtest.h>

#include <initializer_list>

#include "keyboard/hook.h"

namespace {

constexpr int32_t kVkLShift = 0xA0;
constexpr int32_t kVkA = 0x41;

HotkeyBinding Binding(const wchar_t* text) {
    HotkeyBinding binding;
    ApplyStoredHotkey(text, nullptr, binding);
    return binding;
}

int32_t StateOf(std::initializer_list<int32_t> held) {
    int32_t state = 0;
    for (const WatchedModifier& m : kWatchedModifiers) {
        for (int32_t key : held) {
            if (key == m.key) state |= m.bit;
        }
    }
    return state;
}

TEST(HookDecision, ModifierStateFromHeldKeys) {
    EXPECT_EQ(StateOf({}), 0);
    EXPECT_EQ(StateOf({kVkLShift, 0xA1, 0x10}), 0);  // Shift plays no part
    EXPECT_EQ(StateOf({kVkLWin}), 0x01);
    EXPECT_EQ(StateOf({kVkRWin}), 0x02);
    EXPECT_EQ(StateOf({kVkLMenu}), 0x04);
    EXPECT_EQ(StateOf({kVkRMenu}), 0x08);
    EXPECT_EQ(StateOf({kVkRControl}), 0x10);
    EXPECT_EQ(StateOf({kVkLControl}), 0x20);
    EXPECT_EQ(StateOf({kVkLWin, kVkRWin, kVkLMenu, kVkRMenu, kVkRControl, kVkLControl}), 0x3F);
}

TEST(HookDecision, Table) {
    struct Case {
        const wchar_t* hotkey;
        std::initializer_list<int32_t> held;
        uint32_t message;
        uint32_t key;
        uintptr_t extra;
        HookAction action;
    };
    const Case cases[] = {
        // 0: the default hotkey, plain and system messages; its release fires nothing more
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, 0x1B, 0, HookAction::FireHotkey},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyUp, 0x1B, 0, HookAction::Swallow},
        {L"L-Win+ESC", {kVkLWin}, kWmSysKeyDown, 0x1B, 0, HookAction::FireHotkey},
        {L"L-Win+ESC", {kVkLWin, kVkLShift}, kWmKeyDown, 0x1B, 0, HookAction::FireHotkey},
        {L"L-Win+ESC", {kVkLWin, kVkLControl}, kWmKeyDown, 0x1B, 0, HookAction::Pass},
        // 5
        {L"L-Win+ESC", {kVkRWin}, kWmKeyDown, 0x1B, 0, HookAction::Pass},
        {L"L-Win+ESC", {}, kWmKeyDown, 0x1B, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkA, 0, HookAction::Pass},
        // only the low 8 bits of the key code count
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, 0x311B, 0, HookAction::FireHotkey},
        // our own events pass untouched, whatever is held
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, 0x1B, kInjectionMarker, HookAction::OwnEvent},
        // 10
        {L"L-Win+ESC", {}, kWmKeyUp, kVkLWin, kInjectionMarker, HookAction::OwnEvent},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkAdd, kInjectionMarker, HookAction::OwnEvent},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, 0x1B, kInjectionMarker + 1, HookAction::FireHotkey},
        // the Windows-key zoom shortcuts: left Windows key alone
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkAdd, 0, HookAction::ZoomIn},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkSubtract, 0, HookAction::ZoomOut},
        // 15
        {L"L-Win+ESC", {kVkLWin}, kWmKeyUp, kVkAdd, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin, kVkRWin}, kWmKeyDown, kVkAdd, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkRWin}, kWmKeyDown, kVkAdd, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin, kVkLMenu}, kWmKeyDown, kVkSubtract, 0, HookAction::Pass},
        {L"L-Win+ESC", {}, kWmKeyDown, kVkAdd, 0, HookAction::Pass},
        // a zoom press is one step: its release, plain or system, takes none
        {L"L-Win+ESC", {kVkLWin}, kWmSysKeyUp, kVkSubtract, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin}, kWmSysKeyDown, kVkSubtract, 0, HookAction::ZoomOut},
        // 22: other modifiers must match exactly
        {L"Ctrl-Alt+F12", {kVkLControl, kVkLMenu}, kWmSysKeyDown, 0x7B, 0, HookAction::FireHotkey},
        {L"Ctrl-Alt+F12", {kVkLControl}, kWmKeyDown, 0x7B, 0, HookAction::Pass},
        {L"Ctrl-Alt+F12", {kVkRControl, kVkRMenu}, kWmKeyDown, 0x7B, 0, HookAction::Pass},
        {L"Alt-Gr+-", {kVkRMenu}, kWmKeyDown, 0x2D, 0, HookAction::FireHotkey},
        {L"Alt-Gr+-", {kVkRMenu, kVkLControl}, kWmKeyDown, 0x2D, 0, HookAction::Pass},
        // 27
        {L"R-Ctrl+A", {kVkRControl}, kWmKeyDown, kVkA, 0, HookAction::FireHotkey},
        {L"R-Win+A", {kVkRWin}, kWmKeyDown, kVkA, 0, HookAction::FireHotkey},
        {L"Ctrl+F1", {kVkLControl}, kWmKeyDown, 0x70, 0, HookAction::FireHotkey},
        {L"Alt+0", {kVkLMenu}, kWmSysKeyDown, 0x30, 0, HookAction::FireHotkey},
        // another left-Windows-key hotkey leaves the zoom shortcuts as they are
        {L"L-Win+A", {kVkLWin}, kWmKeyDown, kVkAdd, 0, HookAction::ZoomIn},
        // the main keyboard's plus and minus, for keyboards without a keypad, as the keypad's
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkOemPlus, 0, HookAction::ZoomIn},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkOemMinus, 0, HookAction::ZoomOut},
        {L"L-Win+ESC", {kVkLWin, kVkLShift}, kWmKeyDown, kVkOemPlus, 0, HookAction::ZoomIn},  // "+" is Shift + "="
        {L"L-Win+ESC", {kVkLWin}, kWmKeyUp, kVkOemPlus, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin}, kWmSysKeyDown, kVkOemMinus, 0, HookAction::ZoomOut},
        {L"L-Win+ESC", {kVkLWin, kVkRWin}, kWmKeyDown, kVkOemPlus, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin, kVkLControl}, kWmKeyDown, kVkOemMinus, 0, HookAction::Pass},
        {L"L-Win+ESC", {}, kWmKeyDown, kVkOemPlus, 0, HookAction::Pass},
        {L"L-Win+ESC", {kVkLWin}, kWmKeyDown, kVkOemPlus, kInjectionMarker, HookAction::OwnEvent},
        // hotkeys that never fire
        {L"Disabled+ESC", {}, kWmKeyDown, 0x1B, 0, HookAction::Pass},
        {L"Disabled+ESC", {kVkLWin}, kWmKeyDown, 0x1B, 0, HookAction::Pass},
        {L"Win+X", {}, kWmKeyDown, 0, 0, HookAction::Pass},
        {L"Win+X", {kVkLWin}, kWmKeyDown, 0, 0, HookAction::Pass},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        KeyEvent event{c.message, c.key, c.extra};
        EXPECT_EQ(DecideKeyEvent(StateOf(c.held), event, Binding(c.hotkey)), c.action) << "row " << i;
    }
}

// The hook decides with the reads cut short; it must decide as if it had read every key, and for
// keys that cannot fire anything it reads none.
TEST(HookDecision, ReadingOnlyTheNeededKeysChangesNoDecision) {
    const wchar_t* hotkeys[] = {L"L-Win+ESC", L"Ctrl-Alt+F12", L"Alt-Gr+-", L"R-Win++", L"Disabled+ESC", L"Win+X"};
    const uintptr_t extras[] = {0, kInjectionMarker};
    for (size_t h = 0; h < sizeof(hotkeys) / sizeof(hotkeys[0]); ++h) {
        const HotkeyBinding hotkey = Binding(hotkeys[h]);
        for (uint32_t key = 0; key < 256; ++key) {
            for (uintptr_t extra : extras) {
                const KeyEvent event{kWmKeyDown, key, extra};
                for (int32_t state = 0; state < 64; ++state) {
                    int reads = 0;
                    auto isHeld = [&](int32_t vk) {
                        ++reads;
                        for (const WatchedModifier& m : kWatchedModifiers) {
                            if (m.key == vk) return (state & m.bit) != 0;
                        }
                        return false;
                    };
                    ASSERT_EQ(DecideKeyEvent(event, hotkey, isHeld), DecideKeyEvent(state, event, hotkey))
                        << "hotkey " << h << " key " << key << " extra " << extra << " state " << state;
                    const bool canFire =
                        extra != kInjectionMarker &&
                        ((static_cast<int32_t>(key) == hotkey.key && hotkey.modifierMask != 0) || key == kVkAdd ||
                         key == kVkSubtract || key == kVkOemPlus || key == kVkOemMinus);
                    if (!canFire) ASSERT_EQ(reads, 0) << "hotkey " << h << " key " << key;
                }
            }
        }
    }
}

// Escape typed alone is the common case: one read shows the left Windows key is up.
TEST(HookDecision, EscapeAloneReadsOneKey) {
    const HotkeyBinding hotkey = Binding(L"L-Win+ESC");
    int reads = 0;
    HookAction action = DecideKeyEvent(KeyEvent{kWmKeyDown, 0x1B, 0}, hotkey, [&](int32_t) {
        ++reads;
        return false;
    });
    EXPECT_EQ(action, HookAction::Pass);
    EXPECT_EQ(reads, 1);
}

}  // namespace
