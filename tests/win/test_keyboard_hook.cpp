// The hook procedure with real key states (SetKeyboardState) and a real target window.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <vector>

#include "keyboard/hook.h"
#include "keyboard/hook_win.h"
#include "keyboard/hotkey.h"

namespace {

// Posted commands stay in the queue (Posted() takes them without dispatching): every command
// the window procedure sees was sent.
std::vector<unsigned> g_sentCommands;

// The command is in the low word of wParam; the high word can carry a notification code.
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_COMMAND) g_sentCommands.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

// Calls the hook procedure directly, with a window of its own as the hotkey's target. The key
// state and the live hotkey are shared with other tests, so both are saved first and restored
// afterwards.
class ScreenKeyboardHook : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HookTestTarget";
        // The class stays registered after the first test. Later registrations fail, which is why
        // the result isn't checked, and the window is created from the existing class.
        RegisterClassW(&wc);
        // A message-only window is never shown, yet it takes both sent and posted messages.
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

    // Replaces the whole key table of this thread: 0x80 is the "down" bit, and keys not listed
    // count as up. Nothing held in an earlier row carries over.
    static void Hold(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        for (int key : keys) state[key] = 0x80;
        SetKeyboardState(state);
    }

    // Builds the record the system would pass and calls the procedure without an installed hook.
    // The flags stay 0 even for WM_KEYUP, so only the message tells press from release.
    LRESULT Event(int code, UINT message, DWORD key, ULONG_PTR extra) {
        KBDLLHOOKSTRUCT info{};
        info.vkCode = key;
        info.scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        info.dwExtraInfo = extra;
        return KeyboardHookProc(code, message, reinterpret_cast<LPARAM>(&info));
    }

    // The commands posted to the target so far.
    std::vector<unsigned> Posted() {
        // Takes only WM_COMMAND for the target and removes what it takes, so a second call returns
        // just what was posted in between.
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
        // the release of the hotkey's key, the Windows key still held: swallowed, nothing fired again
        {{VK_LWIN}, HC_ACTION, WM_KEYUP, VK_ESCAPE, 0, 1, none, none},
        {{VK_LWIN, VK_LSHIFT}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 1, showHide, none},
        {{VK_LWIN, VK_LCONTROL}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 0, none, none},
        {{VK_RWIN}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, 0, 0, none, none},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ESCAPE, kInjectionMarker, 0, none, none},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_ADD, 0, 0, none, {33102}},
        {{VK_LWIN}, HC_ACTION, WM_KEYDOWN, VK_SUBTRACT, 0, 0, none, {33103}},
        {{VK_LWIN}, HC_ACTION, WM_KEYUP, VK_ADD, 0, 0, none, none},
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

// The hand-on, seen from a real hook chain: the test's outer hook, installed last and so called
// first, hands a prepared event to the program's hook procedure; the inner hook, next in the chain,
// records what the program's procedure handed on through CallNextHookEx.
constexpr ULONG_PTR kTrigger = 0x7E57;
// Lets InnerHook tell the prepared event from other keyboard input.
constexpr DWORD kPreparedScanCode = 0x5A;
struct Prepared {
    int code;
    UINT message;
    KBDLLHOOKSTRUCT info;
};
// Hook procedures take no argument of the test's own, so the event goes in and the results come
// out through globals. They have to be set before the trigger is sent.
Prepared g_prepared{};
bool g_outerCalled = false;
// Neither of the expected results, 0 and 1, so a hook that was never called can't pass for either.
LRESULT g_outerResult = -1;
std::vector<int> g_innerSaw;  // the codes of the prepared events the inner hook received

// Records the code without requiring HC_ACTION, because the first case expects code 3 to arrive
// here.
LRESULT CALLBACK InnerHook(int code, WPARAM message, LPARAM event) noexcept {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
    if (info && info->scanCode == kPreparedScanCode && info->vkCode == g_prepared.info.vkCode)
        g_innerSaw.push_back(code);
    return CallNextHookEx(nullptr, code, message, event);
}

LRESULT CALLBACK OuterHook(int code, WPARAM message, LPARAM event) noexcept {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
    // Only the press counts, so each trigger runs the prepared event once and its release passes
    // through.
    if (code == HC_ACTION && info->vkCode == VK_F24 && info->dwExtraInfo == kTrigger && !(info->flags & LLKHF_UP)) {
        g_outerCalled = true;
        // Called from inside a running hook, so that CallNextHookEx in the program's procedure has
        // a chain to continue and InnerHook is next in it.
        g_outerResult =
            KeyboardHookProc(g_prepared.code, g_prepared.message, reinterpret_cast<LPARAM>(&g_prepared.info));
        return 1;  // the trigger itself goes no further
    }
    return CallNextHookEx(nullptr, code, message, event);
}

// The zoom shortcut's key goes on to the focused window; the lens knows that press by its key and
// its time, and only that one.
TEST_F(ScreenKeyboardHook, TheEventItZoomedAtIsKnownByItsKeyAndTime) {
    auto event = [&](DWORD key, DWORD time) {
        KBDLLHOOKSTRUCT info{};
        info.vkCode = key;
        info.scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        info.time = time;
        return KeyboardHookProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&info));
    };
    Hold({VK_LWIN});
    event(VK_ADD, 1000);
    Hold({VK_LWIN});
    event('5', 1500);  // not a zoom key: no record
    Hold({});
    event(VK_ADD, 2000);  // without the Windows key: not the hook's
    EXPECT_TRUE(HookZoomedAt(VK_ADD, 1000));
    EXPECT_FALSE(HookZoomedAt(VK_ADD, 1001));
    EXPECT_FALSE(HookZoomedAt(VK_SUBTRACT, 1000));
    EXPECT_FALSE(HookZoomedAt('5', 1500));
    EXPECT_FALSE(HookZoomedAt(VK_ADD, 2000));
    Hold({VK_LWIN});
    event(VK_SUBTRACT, 3000);
    EXPECT_TRUE(HookZoomedAt(VK_SUBTRACT, 3000));
    EXPECT_FALSE(HookZoomedAt(VK_ADD, 1000));  // one press at a time
    EXPECT_EQ(g_sentCommands, (std::vector<unsigned>{33102, 33103}));
}

TEST_F(ScreenKeyboardHook, WhatIsHandedOnReachesTheNextHook) {
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        int code;
        DWORD key;
        bool handedOn;
    };
    // The first and last cases hold the same keys and differ only in the code: with 3 the hotkey
    // must not be recognised, with HC_ACTION it is swallowed.
    const Case cases[] = {
        {"not HC_ACTION, with the hotkey's keys", {VK_LWIN}, 3, VK_ESCAPE, true},
        {"an ordinary key", {}, HC_ACTION, 'A', true},
        {"the hotkey: swallowed", {VK_LWIN}, HC_ACTION, VK_ESCAPE, false},
    };
    HHOOK inner = SetWindowsHookExW(WH_KEYBOARD_LL, InnerHook, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(inner, nullptr);
    HHOOK outer = SetWindowsHookExW(WH_KEYBOARD_LL, OuterHook, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(outer, nullptr);
    for (const Case& c : cases) {
        g_prepared = Prepared{c.code, WM_KEYDOWN, {}};
        g_prepared.info.vkCode = c.key;
        g_prepared.info.scanCode = kPreparedScanCode;
        g_outerCalled = false;
        g_outerResult = -1;
        g_innerSaw.clear();
        Hold(c.held);
        // A press and its release; only the press is sent before the wait.
        INPUT trigger[2] = {};
        for (INPUT& input : trigger) {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = VK_F24;
            input.ki.dwExtraInfo = kTrigger;
        }
        trigger[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(1, &trigger[0], sizeof(INPUT)), 1u) << c.name;
        // Low-level hooks run in this thread's message loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        MSG msg;
        while (!g_outerCalled && std::chrono::steady_clock::now() < deadline) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            // Sleeps until input arrives, at most 20 ms, so the deadline is still checked when
            // nothing comes.
            if (!g_outerCalled) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        EXPECT_TRUE(g_outerCalled) << c.name;
        EXPECT_EQ(g_innerSaw, c.handedOn ? std::vector<int>{c.code} : std::vector<int>{}) << c.name;
        EXPECT_EQ(g_outerResult, c.handedOn ? 0 : 1) << c.name;
        // Releases F24 so that it doesn't stay down for the next case.
        SendInput(1, &trigger[1], sizeof(INPUT));
        // Drops a hotkey command that may still be in the queue.
        Posted();
    }
    UnhookWindowsHookEx(outer);
    UnhookWindowsHookEx(inner);
}

}  // namespace
