// The lens's own keys on the real lens of this process: what each key does and answers, the
// sizing and moving by the arrows, the captions and their lifetimes, the rotating title, and the
// clipboard (the lens picture, the colour under the pointer, a busy clipboard).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "free_gdi_slots.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "magnifier/lens.h"
#include "one_lens.h"
#include "settings/settings_store.h"

using namespace e2e;

namespace {

constexpr UINT kSetModeMessage = 12149;  // the lens applies a requested mode

std::vector<unsigned> g_ownerCommands;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_COMMAND) g_ownerCommands.push_back(LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeOwner() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OptivaneTestLensOwner";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

// The key state of this thread, which GetKeyState reads: exactly these keys held.
void Hold(std::initializer_list<int> keys) {
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_LWIN, VK_RWIN})
        state[key] = 0;
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
}

// The thread timers of the test that have expired (their WM_TIMER seen by PumpUntil).
std::vector<UINT_PTR> g_expiredTimers;

// Handles this thread's messages until the condition holds; false when the deadline passed.
bool PumpUntil(const std::function<bool()>& condition, Millis deadline = 10s) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(deadline.count());
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER && !msg.hwnd) g_expiredTimers.push_back(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (condition()) return true;
        }
        if (condition()) return true;
        if (GetTickCount64() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// A thread timer of the test, to tell a shorter lifetime from a longer one by which ends first.
class ReferenceTimer {
public:
    explicit ReferenceTimer(UINT ms) : m_id(SetTimer(nullptr, 0, ms, nullptr)) { g_expiredTimers.clear(); }
    ~ReferenceTimer() { KillTimer(nullptr, m_id); }
    ReferenceTimer(const ReferenceTimer&) = delete;
    ReferenceTimer& operator=(const ReferenceTimer&) = delete;
    // True once PumpUntil has seen it expire.
    bool Fired() const {
        for (UINT_PTR id : g_expiredTimers)
            if (id == m_id) return true;
        return false;
    }

private:
    UINT_PTR m_id;
};

std::wstring Caption() { return g_lens.Caption(); }

RECT LensWindowRect() {
    RECT r{};
    GetWindowRect(g_lens.Window(), &r);
    return r;
}

// Holds the clipboard open from another thread while it lives.
class ClipboardHolder {
public:
    ClipboardHolder()
        : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this] {
            // With a window of its own: an opening without one would not keep out another opening
            // without one under Wine.
            HWND window =
                CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            m_open = window && OpenClipboard(window) != FALSE;
            SetEvent(m_opened);
            WaitForSingleObject(m_done, INFINITE);
            if (m_open) CloseClipboard();
            if (window) DestroyWindow(window);
        });
        WaitForSingleObject(m_opened, 10000);
    }
    ~ClipboardHolder() {
        SetEvent(m_done);
        m_thread.join();
        CloseHandle(m_opened);
        CloseHandle(m_done);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    bool Holds() const { return m_open; }

private:
    HANDLE m_opened;
    HANDLE m_done;
    bool m_open = false;
    std::thread m_thread;
};

class ScreenLensKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(EnsureLens(), nullptr);
        m_savedOwner = g_lens.Owner();
        m_savedLanguage = g_currentLanguage;
        m_savedEsc = g_lens.Settings().escSetting;
        m_savedClose = g_lens.Settings().closeByClick;
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_folder = MakeTempFolder(L"lenskeys");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_ini.c_str(), 1024);
        // The mode captions take their texts from the program's archive.
        static bool loaded = LoadLanguageArchiveFrom(ProgramPath().c_str());
        ASSERT_TRUE(loaded);
        g_currentLanguage = 1;
        m_owner = MakeOwner();
        g_lens.SetOwner(m_owner);
        g_ownerCommands.clear();
        Hold({});
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) {
            s.fullScreen = 0;
            s.border = 0;
            s.cx = 600;
            s.cy = 150;
            s.zoom = 2.0f;
            s.escSetting = 0;
            s.closeByClick = 1;
        });
        g_lens.SetMode(0);
        SetCursorPos(640, 400);
    }
    void TearDown() override {
        Hold({});
        g_lens.Hide();
        // A delayed Show may still be on its way.
        KillTimer(g_lens.Window(), kDelayedShowTimer);
        MSG msg;
        while (PeekMessageW(&msg, g_lens.Window(), kSetModeMessage, kSetModeMessage, PM_REMOVE)) {
        }
        ChangeLensSettings([&](LensSettings& s) {
            s.fullScreen = 0;
            s.border = 1;
        });
        g_lens.SetMode(0);
        g_lens.SetOwner(m_savedOwner);
        g_currentLanguage = m_savedLanguage;
        ChangeLensSettings([&](LensSettings& s) {
            s.escSetting = m_savedEsc;
            s.closeByClick = m_savedClose;
        });
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        if (m_owner) DestroyWindow(m_owner);
        RemoveTree(m_folder);
    }

    std::wstring Ini(const wchar_t* key) { return ReadIni(m_ini, L"Program", key); }

    // Shows the lens in a mode and waits until the show has been handled.
    void ShowIn(int mode) {
        g_lens.Hide();
        g_lens.SetMode(mode);
        ASSERT_EQ(g_lens.Show(), 1);
    }

    std::wstring m_folder;
    std::wstring m_ini;
    HWND m_owner = nullptr;
    HWND m_savedOwner = nullptr;
    int m_savedLanguage = 0;
    int m_savedEsc = 0;
    int m_savedClose = 1;
    wchar_t m_savedPath[1024] = {};
};

TEST_F(ScreenLensKeys, ZoomKeysSetTheZoomShowItAndSaveIt) {
    struct Row {
        WPARAM key;
        float before;
        int answer;
        float after;
        const wchar_t* ini;
        const wchar_t* caption;  // empty: no new caption
    };
    const Row rows[] = {
        {'1', 2.0f, 1, 1.0f, L"1.000000", L"1.0 X "},
        {'3', 2.0f, 1, 3.0f, L"3.000000", L"3.0 X "},
        {'5', 2.0f, 1, 5.0f, L"5.000000", L"5.0 X "},
        {'9', 2.0f, 1, 9.0f, L"9.000000", L"9.0 X "},
        {'Q', 2.0f, 1, 1.33f, L"1.330000", L"1.3 X "},
        {'W', 2.0f, 1, 1.66f, L"1.660000", L"1.7 X "},
        {VK_ADD, 15.0f, 1, 16.0f, L"16.000000", L"16.0 X "},
        {VK_ADD, 16.0f, 0, 16.0f, L"16.000000", L""},  // at the top: not handled
        {VK_SUBTRACT, 3.0f, 1, 2.0f, L"2.000000", L"2.0 X "},
        {VK_SUBTRACT, 2.0f, 0, 2.0f, L"2.000000", L""},  // stops at 2
        {VK_SUBTRACT, 1.33f, 0, 1.33f, L"1.330000", L""},
    };
    ShowIn(0);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        ChangeLensSettings([&](LensSettings& s) { s.zoom = r.before; });
        SaveProfileSettings(g_lens.Settings());
        g_lens.ClearCaption();
        EXPECT_EQ(g_lens.OnKey(r.key), r.answer) << "row " << i;
        EXPECT_EQ(g_lens.Settings().zoom, r.after) << "row " << i;
        EXPECT_EQ(Ini(L"zoom"), r.ini) << "row " << i;
        EXPECT_EQ(Caption(), r.caption) << "row " << i;
        EXPECT_TRUE(g_lens.Visible()) << "row " << i;
    }
}

TEST_F(ScreenLensKeys, FullScreenBorderAndModeKeys) {
    ShowIn(0);
    // F and F11 switch full screen, each change in the file at once; the lens comes back.
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    EXPECT_EQ(g_lens.OnKey('F'), 1);
    EXPECT_EQ(g_lens.Settings().fullScreen, 1);
    EXPECT_EQ(Ini(L"full_screen"), L"1");
    EXPECT_TRUE(PumpUntil([&] { return g_lens.Visible() && EqualRect(&g_lens.WindowRect(), &screen); }));
    EXPECT_EQ(g_lens.OnKey(VK_F11), 1);
    EXPECT_EQ(g_lens.Settings().fullScreen, 0);
    EXPECT_EQ(Ini(L"full_screen"), L"0");
    EXPECT_TRUE(PumpUntil([&] { return g_lens.Visible() != 0; }));
    EXPECT_EQ(LensWindowRect().right - LensWindowRect().left, 600);

    // E turns the frame on and off.
    auto framed = [] { return (GetWindowLongW(g_lens.Window(), GWL_STYLE) & WS_THICKFRAME) != 0; };
    EXPECT_EQ(g_lens.OnKey('E'), 1);
    EXPECT_EQ(g_lens.Settings().border, 1);
    EXPECT_TRUE(framed());
    EXPECT_EQ(Ini(L"window_border"), L"1");
    EXPECT_EQ(g_lens.OnKey('E'), 1);
    EXPECT_EQ(g_lens.Settings().border, 0);
    EXPECT_FALSE(framed());
    EXPECT_EQ(Ini(L"window_border"), L"0");
    EXPECT_TRUE(g_lens.Visible());

    // F2 to F4 ask for a mode, X for the next one: the caption names it, the lens hides and comes
    // back in that mode, and the caption stays while it shows again.
    struct Row {
        WPARAM key;
        int mode;
        const wchar_t* caption;
    };
    const Row rows[] = {
        {VK_F3, 1, L"Mode: Real time"}, {VK_F4, 2, L"Mode: Real time + mouse transparency (working mode)"},
        {'X', 0, L"Mode: Normal "},     {VK_F2, 0, L"Mode: Normal "},
        {'X', 1, L"Mode: Real time"},   {'X', 2, L"Mode: Real time + mouse transparency (working mode)"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(g_lens.OnKey(rows[i].key), 1) << "row " << i;
        EXPECT_EQ(Caption(), rows[i].caption) << "row " << i;
        EXPECT_FALSE(g_lens.Visible()) << "row " << i;
        EXPECT_TRUE(PumpUntil([&] { return g_lens.Visible() && g_lens.Mode() == rows[i].mode; })) << "row " << i;
        EXPECT_EQ(Caption(), rows[i].caption) << "row " << i;
        EXPECT_EQ(Ini(L"zoom_mode"), std::to_wstring(rows[i].mode)) << "row " << i;
        const bool clickThrough = (GetWindowLongW(g_lens.Window(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
        EXPECT_EQ(clickThrough, rows[i].mode == 2) << "row " << i;
    }
}

TEST_F(ScreenLensKeys, KTurnsFollowingTheKeyboardOnAndOff) {
    ShowIn(1);
    g_lens.SetFollow(0);
    SaveProfileSettings(g_lens.Settings());
    const struct {
        int follow;
        const wchar_t* caption;
    } rows[] = {{1, L"Following the keyboard"}, {0, L"Following the mouse only"}, {1, L"Following the keyboard"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(g_lens.OnKey('K'), 1) << "row " << i;
        EXPECT_EQ(g_lens.Settings().follow, rows[i].follow) << "row " << i;
        EXPECT_EQ(Ini(L"follow"), std::to_wstring(rows[i].follow)) << "row " << i;
        EXPECT_EQ(Caption(), rows[i].caption) << "row " << i;
        EXPECT_TRUE(g_lens.Visible()) << "row " << i;
    }
    g_lens.SetFollow(0);
    SaveProfileSettings(g_lens.Settings());
}

TEST_F(ScreenLensKeys, KeysThatHideOrHandOnAndKeysThatDoNothing) {
    struct Row {
        WPARAM key;
        int held;  // a key held with it, or 0
        int answer;
        bool hides;
        std::vector<unsigned> commands;  // sent to the owner
    };
    const Row rows[] = {
        {VK_F1, 0, 1, true, {32776}},           // the help screen
        {'H', 0, 1, true, {32777}},             // the hotkey dialog
        {VK_ESCAPE, 0, 0, true, {}},            // mode 0: hides, and goes on to default handling
        {VK_ESCAPE, VK_CONTROL, 0, false, {}},  // not with Ctrl
        {VK_ESCAPE, VK_LWIN, 0, false, {}},     // nor with the left Windows key (the hotkey)
        {VK_ESCAPE, VK_RWIN, 0, true, {}},
        {'A', 0, 0, false, {}},
        {VK_F5, 0, 0, false, {}},
        {VK_HOME, 0, 0, false, {}},
        {VK_NUMPAD1, 0, 0, false, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ShowIn(0);
        g_ownerCommands.clear();
        const float zoom = g_lens.Settings().zoom;
        if (rows[i].held) Hold({rows[i].held});
        EXPECT_EQ(g_lens.OnKey(rows[i].key), rows[i].answer) << "row " << i;
        Hold({});
        EXPECT_EQ(g_lens.Visible() == 0, rows[i].hides) << "row " << i;
        EXPECT_EQ(IsWindowVisible(g_lens.Window()) == FALSE, rows[i].hides) << "row " << i;
        EXPECT_EQ(g_ownerCommands, rows[i].commands) << "row " << i;
        EXPECT_EQ(g_lens.Settings().zoom, zoom) << "row " << i;
        EXPECT_EQ(g_lens.Mode(), 0) << "row " << i;
    }
}

TEST_F(ScreenLensKeys, EscInTheLiveModesFollowsTheEscSetting) {
    struct Row {
        int mode;
        int setting;
        int presses;
        bool hidden;
    };
    const Row rows[] = {
        {1, 0, 2, false},                    // "Don't use Esc"
        {2, 0, 1, false}, {1, 1, 1, true},   // "Hide via Esc"
        {2, 1, 1, true},  {1, 2, 1, false},  // "Hide via double ESC": one press is not enough
        {1, 2, 2, true},  {2, 2, 2, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ChangeLensSettings([&](LensSettings& s) { s.escSetting = rows[i].setting; });
        ShowIn(rows[i].mode);
        // A lone Esc of an earlier row must not pair with this row's first.
        for (int n = 0; n < rows[i].presses; ++n) EXPECT_EQ(g_lens.OnKey(VK_ESCAPE), 0) << "row " << i;
        EXPECT_EQ(g_lens.Visible() == 0, rows[i].hidden) << "row " << i;
        // A single press of the double-Esc setting leaves a press waiting; clear it for the next row.
        if (!rows[i].hidden && rows[i].setting == 2) {
            ChangeLensSettings([&](LensSettings& s) { s.escSetting = 1; });
            g_lens.OnKey(VK_ESCAPE);
        }
    }
}

TEST_F(ScreenLensKeys, ArrowsSizeTheLensAndWithCtrlMoveIt) {
    struct Row {
        std::initializer_list<int> held;
        std::vector<WPARAM> keys;
        int cx, cy;  // the configured size after the keys, as in the file
        int dx, dy;  // how far the window moved (screen coordinates)
    };
    const Row rows[] = {
        {{VK_SHIFT}, {VK_LEFT}, 596, 150, 0, 0},           // 598 rounded down to a multiple of 4
        {{VK_SHIFT}, {VK_LEFT, VK_LEFT}, 592, 150, 0, 0},  // and again
        {{VK_SHIFT}, {VK_RIGHT}, 600, 150, 0, 0},          // 602 rounds back to 600
        {{}, {VK_LEFT}, 580, 150, 0, 0},
        {{}, {VK_RIGHT}, 620, 150, 0, 0},
        {{}, {VK_UP}, 600, 168, 0, 0},              // 170 rounded down
        {{}, {VK_DOWN}, 600, 150, 0, 0},            // 130 is below the smallest lens
        {{VK_CONTROL}, {VK_UP}, 600, 150, 0, -20},  // moves up; the size stays
        {{VK_CONTROL, VK_SHIFT}, {VK_UP}, 600, 150, 0, -2},
        {{VK_CONTROL}, {VK_DOWN}, 600, 150, 0, 20},
        {{VK_CONTROL}, {VK_LEFT}, 600, 150, -20, 0},
        {{VK_CONTROL, VK_SHIFT}, {VK_RIGHT}, 600, 150, 2, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Hold({});
        ChangeLensSettings([&](LensSettings& s) {
            s.cx = 600;
            s.cy = 150;
        });
        ShowIn(0);
        const RECT before = LensWindowRect();
        ASSERT_EQ(before.right - before.left, 600) << "row " << i;
        Hold(r.held);
        for (WPARAM key : r.keys) EXPECT_EQ(g_lens.OnKey(key), 0) << "row " << i;
        const RECT after = LensWindowRect();
        Hold({});
        EXPECT_EQ(g_lens.Settings().cx, r.cx) << "row " << i;
        EXPECT_EQ(g_lens.Settings().cy, r.cy) << "row " << i;
        EXPECT_EQ(Ini(L"cx"), std::to_wstring(r.cx)) << "row " << i;
        EXPECT_EQ(Ini(L"cy"), std::to_wstring(r.cy)) << "row " << i;
        EXPECT_EQ(after.left - before.left, r.dx) << "row " << i;
        EXPECT_EQ(after.top - before.top, r.dy) << "row " << i;
        EXPECT_EQ(after.right - after.left, 600) << "row " << i;
        EXPECT_EQ(after.bottom - after.top, 150) << "row " << i;
        if (r.dx == 0 && r.dy == 0) {
            // The new size shows at the next refresh.
            g_lens.Tick(1);
            const RECT sized = LensWindowRect();
            EXPECT_EQ(sized.right - sized.left, r.cx) << "row " << i;
            EXPECT_EQ(sized.bottom - sized.top, r.cy) << "row " << i;
        }
    }
}

// Which of two timers ends first tells the lifetimes apart: the mode caption (3000 ms) ends before
// a reference of 4500 ms, the zoom caption (6000 ms) after it; a newer caption restarts the time.
TEST_F(ScreenLensKeys, CaptionsLiveTheirTimeAndANewerOneRestartsIt) {
    ShowIn(0);
    {
        EXPECT_EQ(g_lens.OnKey('3'), 1);
        ReferenceTimer reference(4500);
        EXPECT_EQ(Caption(), L"3.0 X ");
        ASSERT_TRUE(PumpUntil([&] { return reference.Fired() || Caption().empty(); }, 60s));
        EXPECT_TRUE(reference.Fired()) << "the zoom caption ended first";
        EXPECT_EQ(Caption(), L"3.0 X ");
        // A newer caption 4.5 s into the first one's 6 s: it lives past the first one's end.
        EXPECT_EQ(g_lens.OnKey('4'), 1);
        ReferenceTimer second(3000);
        ASSERT_TRUE(PumpUntil([&] { return second.Fired() || Caption().empty(); }, 60s));
        EXPECT_TRUE(second.Fired()) << "the restarted caption ended with the first one's time";
        EXPECT_EQ(Caption(), L"4.0 X ");
        EXPECT_TRUE(PumpUntil([&] { return Caption().empty(); }, 60s));
        EXPECT_EQ(g_lens.CaptionLifetime(), 0u);
    }
    {
        EXPECT_EQ(g_lens.OnKey(VK_F3), 1);
        ReferenceTimer reference(4500);
        EXPECT_EQ(Caption(), L"Mode: Real time");
        ASSERT_TRUE(PumpUntil([&] { return reference.Fired() || Caption().empty(); }, 60s));
        EXPECT_TRUE(Caption().empty()) << "the mode caption outlived the reference";
        EXPECT_FALSE(reference.Fired());
        EXPECT_TRUE(g_lens.Visible());
        EXPECT_EQ(g_lens.Mode(), 1);
    }
    {
        // A zoom caption right after a mode caption replaces it and lives its own 6 s.
        EXPECT_EQ(g_lens.OnKey(VK_F2), 1);
        ReferenceTimer reference(4500);
        ASSERT_TRUE(PumpUntil([&] { return g_lens.Visible() && g_lens.Mode() == 0; }));
        EXPECT_EQ(Caption(), L"Mode: Normal ");
        EXPECT_EQ(g_lens.OnKey('5'), 1);
        EXPECT_EQ(Caption(), L"5.0 X ");
        ASSERT_TRUE(PumpUntil([&] { return reference.Fired() || Caption().empty(); }, 60s));
        EXPECT_TRUE(reference.Fired()) << "the zoom caption ended with the mode caption's time";
        EXPECT_EQ(Caption(), L"5.0 X ");
    }
}

TEST_F(ScreenLensKeys, TheTitleRotatesWithTheRefreshesInTheLanguageOfTheProgram) {
    ShowIn(0);
    auto title = [] {
        wchar_t text[128] = {};
        GetWindowTextW(g_lens.Window(), text, 128);
        return std::wstring(text);
    };
    auto refresh = [](int times) {
        for (int n = 0; n < times; ++n) SendMessageW(g_lens.Window(), WM_TIMER, kRefreshTimer, 0);
    };
    // The counter from its start: refreshes until it comes round to 0 (it runs 0 to 1000).
    auto toStart = [&] {
        for (int n = 0; n <= 1000 && g_lens.TitleTick() != 0; ++n) refresh(1);
        return g_lens.TitleTick() == 0;
    };
    g_currentLanguage = 1;
    ASSERT_TRUE(toStart());
    SetWindowTextW(g_lens.Window(), L"");
    refresh(1);
    EXPECT_EQ(title(), L"Click here to");
    refresh(199);
    EXPECT_EQ(title(), L"Click here to");
    refresh(1);
    EXPECT_EQ(title(), L"set keyboard focus");
    refresh(600);
    EXPECT_EQ(title(), L"[CTRL+ESC]=To-Tray\n");
    refresh(200);  // ticks 801 .. 1000: the last text stays for 201 refreshes
    EXPECT_EQ(title(), L"[CTRL+ESC]=To-Tray\n");
    EXPECT_EQ(g_lens.TitleTick(), 0);
    refresh(1);
    EXPECT_EQ(title(), L"Click here to");

    for (int language : {0, 2}) {
        g_currentLanguage = language;
        ASSERT_TRUE(toStart()) << "language " << language;
        refresh(1);
        EXPECT_EQ(title(), L"Klicken Sie bitte hier ") << "language " << language;
        refresh(200);
        EXPECT_EQ(title(), L"um den Tastaturfocus") << "language " << language;
    }
    // The counter keeps its value while the lens is hidden.
    g_lens.Hide();
    EXPECT_EQ(g_lens.TitleTick(), 201);
}

TEST_F(ScreenLensKeys, BPutsTheLensPictureOnTheClipboard) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    const POINT pointer{640, 400};
    const struct {
        int mode;
        int border;
    } rows[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_lens.Hide();
        ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(pointer.x, pointer.y) == PatternColor(pointer.x, pointer.y); }))
            << "row " << i;
        ChangeLensSettings([&](LensSettings& s) { s.border = rows[i].border; });
        LONG style = GetWindowLongW(g_lens.Window(), GWL_STYLE) & ~static_cast<LONG>(WS_THICKFRAME);
        if (rows[i].border) style |= WS_THICKFRAME;
        SetWindowLongW(g_lens.Window(), GWL_STYLE, style);
        SetCursorPos(pointer.x, pointer.y);
        ShowIn(rows[i].mode);
        PutClipboardText(L"sentinel");
        EXPECT_EQ(g_lens.OnKey('B'), 1) << "row " << i;
        int w = 0, h = 0;
        const std::vector<COLORREF> bitmap = ClipboardBitmap(w, h);
        const RECT window = LensWindowRect();
        ASSERT_EQ(w, window.right - window.left) << "row " << i;
        ASSERT_EQ(h, window.bottom - window.top) << "row " << i;
        ASSERT_EQ(bitmap.size(), static_cast<size_t>(w) * h) << "row " << i;
        EXPECT_EQ(ClipboardText(), L"<none>") << "row " << i;  // the clipboard was emptied first
        // The middle of the picture is the pixel under the pointer (zoom 2: 300 of 600 is 150 of 300).
        EXPECT_EQ(bitmap[static_cast<size_t>(h / 2) * w + w / 2], PatternColor(pointer.x, pointer.y)) << "row " << i;

        // The lens on the screen shows the same picture, seen through its client area.
        RECT client{};
        GetClientRect(g_lens.Window(), &client);
        POINT origin{0, 0};
        ClientToScreen(g_lens.Window(), &origin);
        const int fl = origin.x - window.left, ft = origin.y - window.top;
        const RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        std::string mismatch;
        const bool same = PumpUntil(
            [&] {
                const std::vector<COLORREF> shown = ScreenRect(area);
                for (int y = 0; y < client.bottom; ++y) {
                    for (int x = 0; x < client.right; ++x) {
                        const COLORREF want = bitmap[static_cast<size_t>(y + ft) * w + x + fl];
                        const COLORREF got = shown[static_cast<size_t>(y) * client.right + x];
                        if (want != got) {
                            mismatch = "at " + std::to_string(x) + "," + std::to_string(y);
                            return false;
                        }
                    }
                }
                return true;
            },
            5s);
        EXPECT_TRUE(same) << "row " << i << ": " << mismatch;
    }
}

TEST_F(ScreenLensKeys, PCopiesTheColourUnderThePointerInEveryMode) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    // (255, 128) is pure orange in the pattern: red 255, green 128, blue 0.
    const POINT points[] = {{255, 128}, {640, 400}, {1001, 777}};
    ASSERT_EQ(HexColor(PatternColor(255, 128)), L"FF8000");
    for (int mode = 0; mode <= 2; ++mode) {
        for (size_t i = 0; i < std::size(points); ++i) {
            const POINT p = points[i];
            g_lens.Hide();
            ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(p.x, p.y) == PatternColor(p.x, p.y); }));
            SetCursorPos(p.x, p.y);
            ShowIn(mode);
            for (int n = 0; n < 3; ++n) g_lens.Tick(1);
            PutClipboardText(L"sentinel");
            EXPECT_EQ(g_lens.OnKey('P'), 1) << "mode " << mode << " point " << i;
            EXPECT_EQ(ClipboardText(), HexColor(PatternColor(p.x, p.y))) << "mode " << mode << " point " << i;
            PutClipboardText(L"sentinel");
            EXPECT_EQ(g_lens.OnKey('C'), 1) << "mode " << mode << " point " << i;
            EXPECT_EQ(ClipboardText(), HexColor(PatternColor(p.x, p.y))) << "mode " << mode << " point " << i;
        }
    }
}

// A picture of the source area alone, as the live modes take it where a screen copy leaves the
// lens out: the pixel is found from the source's corner, and a pointer off the picture copies nothing.
TEST_F(ScreenLensKeys, PReadsAPictureOfTheSourceFromItsCornerAndNothingOffIt) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    const POINT p{700, 420};
    SetCursorPos(p.x, p.y);
    ShowIn(1);
    g_lens.Tick(1);
    const RECT source = g_lens.SourceRect();
    g_lens.Hide();  // releases the picture
    PutClipboardText(L"sentinel");
    EXPECT_EQ(g_lens.OnKey('P'), 1);
    EXPECT_EQ(ClipboardText(), L"sentinel");  // no picture: nothing copied

    // The whole picture's area shows the pattern again before the picture is taken.
    const RECT area{source.left, source.top, source.right + 8, source.bottom + 8};
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<COLORREF> shown = ScreenRect(area);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (shown[static_cast<size_t>(y - area.top) * (area.right - area.left) + (x - area.left)] !=
                    PatternColor(x, y))
                    return false;
        return true;
    }));
    g_lens.CaptureScreen(&source);
    ASSERT_TRUE(g_lens.PartialCapture());
    EXPECT_EQ(g_lens.OnKey('P'), 1);
    EXPECT_EQ(ClipboardText(), HexColor(PatternColor(p.x, p.y)));

    const POINT off[] = {{source.left - 1, p.y}, {source.right + 8, p.y}, {p.x, source.bottom + 8}, {5, 5}};
    for (size_t i = 0; i < std::size(off); ++i) {
        PutClipboardText(L"sentinel");
        SetCursorPos(off[i].x, off[i].y);
        EXPECT_EQ(g_lens.OnKey('P'), 1) << "point " << i;
        EXPECT_EQ(ClipboardText(), L"sentinel") << "point " << i;
    }
    // The last pixel of the picture (source plus its margin) is still on it.
    SetCursorPos(source.right + 7, source.bottom + 7);
    EXPECT_EQ(g_lens.OnKey('P'), 1);
    EXPECT_EQ(ClipboardText(), HexColor(PatternColor(source.right + 7, source.bottom + 7)));
}

TEST_F(ScreenLensKeys, ABusyClipboardMakesBAndPDoNothingAndLeakNothing) {
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    ShowIn(0);
    PutClipboardText(L"sentinel");
    for (int n = 0; n < 2; ++n) g_lens.OnKey('B');  // first-use allocations settle
    PutClipboardText(L"sentinel");
    const int before = FreeGdiSlots();
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holds());
        for (int n = 0; n < 20; ++n) {
            EXPECT_EQ(g_lens.OnKey('B'), 1);
            EXPECT_EQ(g_lens.OnKey('P'), 1);
        }
    }
    EXPECT_EQ(FreeGdiSlots(), before);
    EXPECT_EQ(ClipboardText(), L"sentinel");
    EXPECT_FALSE(ClipboardHasBitmap());
    // Free again, both work.
    EXPECT_EQ(g_lens.OnKey('B'), 1);
    EXPECT_TRUE(ClipboardHasBitmap());
}

}  // namespace
