// The hook procedure with real key states (SetKeyboardState) and a real target window.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "keyboard/hook_decision.h"
#include "keyboard/hotkey.h"
#include "keyboard/keyboard_hook.h"

namespace {

// Posted commands stay in the queue (Posted() takes them without dispatching): every command
// the window procedure sees was sent.
std::vector<unsigned> g_sentCommands;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_COMMAND) g_sentCommands.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

class ScreenKeyboardHook : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HookTestTarget";
        RegisterClassW(&wc);
        m_target =
            CreateWindowExW(0, L"HookTestTarget", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_target, nullptr);
        GetKeyboardState(m_savedKeys);
        m_savedHotkey = g_hotkey;
        g_hotkey = HotkeyBinding{};
        ApplyStoredHotkey(L"L-Win+ESC", m_target, g_hotkey);
        g_sentCommands.clear();
    }
    void TearDown() override {
        SetKeyboardState(m_savedKeys);
        g_hotkey = m_savedHotkey;
        if (m_target) DestroyWindow(m_target);
    }

    static void Hold(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        for (int key : keys) state[key] = 0x80;
        SetKeyboardState(state);
    }

    LRESULT Event(int code, UINT message, DWORD key, ULONG_PTR extra) {
        KBDLLHOOKSTRUCT info{};
        info.vkCode = key;
        info.scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        info.dwExtraInfo = extra;
        return KeyboardHookProc(code, message, reinterpret_cast<LPARAM>(&info));
    }

    // The commands posted to the target so far.
    std::vector<unsigned> Posted() {
        std::vector<unsigned> commands;
        MSG msg;
        while (PeekMessageW(&msg, m_target, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(LOWORD(msg.wParam));
        return commands;
    }

    HWND m_target = nullptr;
    BYTE m_savedKeys[256] = {};
    HotkeyBinding m_savedHotkey;
};

TEST_F(ScreenKeyboardHook, EventsAndWhatBecomesOfThem) {
    struct Case {
        std::initializer_list<int> held;
        int code;
        UINT message;
        DWORD key;
        ULONG_PTR extra;
        LRESULT result;
        std::vector<unsigned> posted;
        std::vector<unsigned> sent;
    };
    const std::vector<unsigned> none;
    const std::vector<unsigned> showHide{32773};
    const Case cases[] = {
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 1, showHide, none},
        {{VK_LWIN}, HC_ACTION, WM_KEYUP, VK_ESCAPE, 0, 1, showHide, none},
        {{VK_LWIN, VK_LSHIFT}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 1, showHide, none},
        {{VK_LWIN, VK_LCONTROL}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 0, none, none},
        {{VK_RWIN}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 0, none, none},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, kInjectionMarker, 0, none, none},
        {{VK_LWIN}, 3, WM_KEYDOWN, VK_ESCAPE, 0, 0, none, none},  // not HC_ACTION: handed on
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ADD, 0, 0, none, {33102}},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_SUBTRACT, 0, 0, none, {33103}},
        {{VK_LWIN, VK_RWIN}, HC_ACTION, WM_KEYDOWN, VK_ADD, 0, 0, none, none},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ADD, kInjectionMarker, 0, none, none},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        Hold(c.held);
        g_sentCommands.clear();
        EXPECT_EQ(Event(c.code, c.message, c.key, c.extra), c.result) << "row " << i;
        EXPECT_EQ(Posted(), c.posted) << "row " << i;
        EXPECT_EQ(g_sentCommands, c.sent) << "row " << i;
    }
}

}  // namespace
