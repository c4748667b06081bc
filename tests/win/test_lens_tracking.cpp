// The lens's refresh in this process: held Ctrl freezes the lens where it is; a window that comes
// above the lens goes back under it at the next refresh; a live lens at rest still shows what
// changes in its source and goes back to its place when something else moved it; a burst of
// pointer moves draws at most one picture a frame and ends with the lens where the pointer is.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>

#include "magnifier/lens.h"
#include "one_lens.h"

namespace {

// The key state of this thread, which GetKeyState reads, with Ctrl down or up.
void SetCtrl(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

RECT LensRect() {
    RECT r{};
    GetWindowRect(g_lens.Window(), &r);
    return r;
}

TEST(ScreenLensTracking, CtrlHeldFreezesTheLensAndReleaseFollowsAgain) {
    ASSERT_NE(EnsureLens(), nullptr);
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetMode(0);
    SetCursorPos(640, 400);
    ASSERT_EQ(g_lens.Show(), 1);
    RECT r = LensRect();
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 325);

    SetCtrl(true);
    SetCursorPos(300, 200);
    for (int i = 0; i < 5; ++i) g_lens.Tick(0);
    r = LensRect();
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 325);
    EXPECT_NE(g_lens.Caption()[0], 0);  // the zoom caption shows while Ctrl is held

    SetCtrl(false);
    g_lens.Tick(0);
    r = LensRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 125);
    EXPECT_EQ(g_lens.Caption()[0], 0);  // cleared at the first refresh after the release
    g_lens.Hide();
}

// A top-most popup put at the top of the z-order, shown or hidden.
HWND TopMostPopup(const RECT& area, bool shown) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"cover", WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : 0));
    return window;
}

// Whether `window` lies above the lens in the z-order.
bool AboveLens(HWND window) {
    for (HWND above = GetWindow(g_lens.Window(), GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        if (above == window) return true;
    }
    return false;
}

TEST(ScreenLensTracking, AWindowAboveTheLensGoesBackUnderItAtTheNextRefresh) {
    ASSERT_NE(EnsureLens(), nullptr);
    struct Case {
        int mode;
        bool moved;  // the pointer moves before the refresh; else the lens is at rest
    };
    const Case cases[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
        g_lens.SetMode(c.mode);
        SetCursorPos(640, 400);
        ASSERT_EQ(g_lens.Show(), 1) << "case " << i;
        for (int k = 0; k < 3; ++k) g_lens.Tick(0);
        // A hidden window between the lens and the cover: the refresh must look past it.
        HWND hidden = TopMostPopup(LensRect(), false);
        HWND cover = TopMostPopup(LensRect(), true);
        ASSERT_TRUE(AboveLens(cover)) << "case " << i;
        if (c.moved) SetCursorPos(600, 380);
        g_lens.Tick(0);
        EXPECT_FALSE(AboveLens(cover)) << "case " << i;
        DestroyWindow(cover);
        DestroyWindow(hidden);
    }
    g_lens.Hide();
    g_lens.SetMode(0);
}

// A plain popup of the test filled with one colour, which the test can change.
class ColourWindow {
public:
    ColourWindow(const RECT& area, COLORREF colour) : m_colour(colour) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OptivaneTestColour";
        RegisterClassW(&wc);
        m_window =
            CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"colour", WS_POPUP, area.left, area.top,
                            area.right - area.left, area.bottom - area.top, nullptr, nullptr, wc.hInstance, this);
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        UpdateWindow(m_window);
    }
    ~ColourWindow() { DestroyWindow(m_window); }
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;

    void SetColour(COLORREF colour) {
        m_colour = colour;
        InvalidateRect(m_window, nullptr, TRUE);
        UpdateWindow(m_window);
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<ColourWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_ERASEBKGND) {
            RECT client{};
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(self->m_colour);
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    HWND m_window = nullptr;
    COLORREF m_colour;
};

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Polls until the condition holds or the deadline passes, keeping this thread's windows answering.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    return true;
}

// The live lens shown at rest, its timer stopped so that only the test's refreshes run.
void ShowLiveAtRest(int mode, float zoom) {
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) {
        s.fullScreen = 0;
        s.zoom = zoom;
    });
    g_lens.SetMode(mode);
    SetCursorPos(640, 400);
    g_lens.Show();
    KillTimer(g_lens.Window(), kRefreshTimer);
    for (int k = 0; k < 3; ++k) g_lens.Tick(0);
}

TEST(ScreenLensTracking, AtRestTheLiveLensShowsWhatChangesInItsSource) {
    ASSERT_NE(EnsureLens(), nullptr);
    // At zoom 0.5 the 600 x 150 lens at (640, 400) shows the source (40, 250)-(1240, 550) halved,
    // most of it outside the lens. The colour window lies there, above the lens: its pixel (150,
    // 300) is the picture's pixel (55, 25), in the lens's window coordinates.
    const COLORREF before = RGB(200, 30, 60), after = RGB(20, 160, 90);
    for (int mode : {1, 2}) {
        ColourWindow colour(RECT{100, 280, 200, 320}, before);
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(150, 300) == before; })) << "mode " << mode;
        ShowLiveAtRest(mode, 0.5f);
        HDC lens = GetWindowDC(g_lens.Window());
        EXPECT_EQ(GetPixel(lens, 55, 25), before) << "mode " << mode;

        colour.SetColour(after);
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(150, 300) == after; })) << "mode " << mode;
        g_lens.Tick(0);  // the pointer has not moved
        EXPECT_EQ(GetPixel(lens, 55, 25), after) << "mode " << mode;
        ReleaseDC(g_lens.Window(), lens);
    }
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.zoom = 2.0f; });
    g_lens.SetMode(0);
}

TEST(ScreenLensTracking, AtRestTheLiveLensGoesBackWhereSomethingElseMovedIt) {
    ASSERT_NE(EnsureLens(), nullptr);
    for (int mode : {1, 2}) {
        ShowLiveAtRest(mode, 2.0f);
        ASSERT_EQ(LensRect().left, 340) << "mode " << mode;
        MoveWindow(g_lens.Window(), 100, 100, 600, 150, TRUE);
        g_lens.Tick(0);  // the pointer has not moved
        const RECT r = LensRect();
        EXPECT_EQ(r.left, 340) << "mode " << mode;
        EXPECT_EQ(r.top, 325) << "mode " << mode;
    }
    g_lens.Hide();
    g_lens.SetMode(0);
}

// Handles every message queued for this thread (the lens's timers among them).
void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A pointer move over the lens as the system reports it: the pointer goes there, and the lens gets
// WM_MOUSEMOVE at its client coordinates.
void MoveOverLens(POINT p) {
    SetCursorPos(p.x, p.y);
    POINT client = p;
    ScreenToClient(g_lens.Window(), &client);
    SendMessageW(g_lens.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

bool CentredOn(POINT p) {
    const RECT r = LensRect();
    return (r.left + r.right) / 2 == p.x && (r.top + r.bottom) / 2 == p.y;
}

TEST(ScreenLensTracking, ABurstOfPointerMovesDrawsAtMostOnePictureAFrameAndEndsWhereThePointerEnded) {
    ASSERT_NE(EnsureLens(), nullptr);
    // A display shows at most 60 frames a second: one picture for each 16 ms of the burst, and one
    // for the frame the burst begins in.
    constexpr double kFrame = 16.0;
    constexpr int kMoves = 150;
    for (int mode : {0, 1}) {
        g_lens.Hide();
        ChangeLensSettings([&](LensSettings& s) {
            s.fullScreen = 0;
            s.zoom = 2.0f;
        });
        g_lens.SetMode(mode);
        POINT p{300, 300};
        SetCursorPos(p.x, p.y);
        ASSERT_EQ(g_lens.Show(), 1);
        PumpMessages();

        const unsigned before = g_lens.PicturesDrawn();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMoves; ++i) {
            p.x += 3;
            p.y += 1;
            MoveOverLens(p);
            PumpMessages();
        }
        const double burstMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const unsigned drawn = g_lens.PicturesDrawn() - before;
        EXPECT_GE(drawn, 1u) << "mode " << mode;
        EXPECT_LE(drawn, 1 + static_cast<unsigned>(burstMs / kFrame))
            << "mode " << mode << ": " << drawn << " pictures in " << burstMs << " ms";

        // Two moves at once: the second comes within the frame of a picture. With the refresh timer
        // stopped, only the end of that frame can still draw it.
        p.x += 3;
        MoveOverLens(p);
        p.x += 3;
        MoveOverLens(p);
        KillTimer(g_lens.Window(), kRefreshTimer);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!CentredOn(p) && std::chrono::steady_clock::now() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            PumpMessages();
        }
        EXPECT_TRUE(CentredOn(p)) << "mode " << mode << ": the lens at " << LensRect().left << ", " << LensRect().top;
    }
    g_lens.Hide();
    g_lens.SetMode(0);
}

}  // namespace
