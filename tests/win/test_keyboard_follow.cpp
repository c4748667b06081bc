// Following the keyboard with a real lens in this process: typing into an edit control moves the
// lens with the caret and below its line, Tab moves it to the focused button, and the pointer takes
// over again as soon as it moves. With following off, nothing of this happens.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "magnifier/lens.h"
#include "one_lens.h"
#include "tests/e2e/driver.h"

namespace {

using namespace std::chrono_literals;

// A window with an edit control and two buttons, moved through with Tab as in a dialog.
struct Form {
    HWND window = nullptr;
    HWND edit = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;

    Form() {
        window = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"form", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 80,
                                 500, 300, nullptr, nullptr, nullptr, nullptr);
        // A static window passes no key to its children by itself; IsDialogMessage in Pump does.
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 20, 20, 300, 24, window,
                               nullptr, nullptr, nullptr);
        first = CreateWindowExW(0, L"BUTTON", L"One", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 100, 120, 30, window,
                                nullptr, nullptr, nullptr);
        second = CreateWindowExW(0, L"BUTTON", L"Two", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 300, 200, 120, 30, window,
                                 nullptr, nullptr, nullptr);
    }
    ~Form() { DestroyWindow(window); }

    void Focus(HWND control) const {
        SetForegroundWindow(window);
        SetFocus(control);
    }

    // Runs this thread's messages, Tab handled as in a dialog, until the condition holds.
    bool Pump(const std::function<bool()>& condition) const {
        const auto end = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (IsDialogMessageW(window, &msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            Sleep(5);
        }
    }
};

std::wstring Text(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

void Type(const wchar_t* letters) {
    for (const wchar_t* c = letters; *c; ++c) e2e::PressKeys({static_cast<WORD>(*c)});
}

// The caret of this thread on the screen, as the system reports it.
RECT CaretOnScreen() {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&info.rcCaret), 2);
    return info.rcCaret;
}

RECT LensWindow() {
    RECT r{};
    GetWindowRect(g_lens.Window(), &r);
    return r;
}

void Refresh(int times) {
    for (int i = 0; i < times; ++i) g_lens.Tick(0);
}

// The 600 x 150 lens at zoom 2 centred on (x, y): source 300 x 74 around it.
RECT SourceAround(int x, int y) { return RECT{x - 150, y - 37, x + 150, y + 37}; }

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

class ScreenKeyboardFollow : public ::testing::TestWithParam<int> {};

TEST_P(ScreenKeyboardFollow, CaretFocusAndPointerInTurn) {
    ASSERT_NE(EnsureLens(), nullptr);
    const int mode = GetParam();
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) {
        s.fullScreen = 0;
        s.cx = 600;
        s.cy = 150;
        s.zoom = 2.0f;
    });
    g_lens.SetMode(mode);
    SetCursorPos(900, 600);
    ASSERT_EQ(g_lens.Show(), 1);

    Form form;
    form.Focus(form.edit);
    ASSERT_TRUE(form.Pump([&] { return GetFocus() == form.edit; }));
    // Turned on with the caret already in the edit: nothing has moved yet.
    g_lens.SetFollow(1);
    Refresh(3);
    ExpectRect(LensWindow(), RECT{600, 525, 1200, 675}, "at the pointer before typing");

    Type(L"HELLO");  // virtual keys without Shift: lower-case letters
    ASSERT_TRUE(form.Pump([&] { return Text(form.edit) == L"hello"; }));
    Refresh(3);
    const RECT caret = CaretOnScreen();
    const int cx = caret.left + (caret.right - caret.left) / 2;
    const int cy = caret.top + (caret.bottom - caret.top) / 2;
    ExpectRect(g_lens.SourceRect(), SourceAround(cx, cy), "source on the caret");
    ExpectRect(LensWindow(), RECT{cx - 300, caret.bottom + 8, cx + 300, caret.bottom + 158}, "lens below the caret");

    // Tab reaches the first button; its centre is the form's client (80, 115) on the screen.
    e2e::PressKeys({VK_TAB});
    ASSERT_TRUE(form.Pump([&] { return GetFocus() == form.first; }));
    Refresh(3);
    POINT button{80, 115};
    ClientToScreen(form.window, &button);
    ExpectRect(g_lens.SourceRect(), SourceAround(button.x, button.y), "source on the focused button");
    ExpectRect(LensWindow(), RECT{button.x - 300, button.y - 75, button.x + 300, button.y + 75},
               "lens on the focused button");

    SetCursorPos(700, 500);
    Refresh(1);
    ExpectRect(g_lens.SourceRect(), SourceAround(700, 500), "source back at the pointer");
    ExpectRect(LensWindow(), RECT{400, 425, 1000, 575}, "lens back at the pointer");

    // Off: typing and Tab leave the lens at the pointer.
    g_lens.SetFollow(0);
    form.Focus(form.edit);
    ASSERT_TRUE(form.Pump([&] { return GetFocus() == form.edit; }));
    Type(L"AB");
    ASSERT_TRUE(form.Pump([&] { return Text(form.edit).size() == 7; }));
    Refresh(3);
    e2e::PressKeys({VK_TAB});
    ASSERT_TRUE(form.Pump([&] { return GetFocus() == form.first; }));
    Refresh(3);
    ExpectRect(g_lens.SourceRect(), SourceAround(700, 500), "following off: source at the pointer");
    g_lens.Hide();
    g_lens.SetMode(0);
}

INSTANTIATE_TEST_SUITE_P(ScreenFollowModes, ScreenKeyboardFollow, ::testing::Values(1, 2));

}  // namespace
