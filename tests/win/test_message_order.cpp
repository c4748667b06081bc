// The messages the lens window and the main window receive while they are created, in order, and
// what their window procedures knew of their objects when each one had been handled: a message
// comes before WM_NCCREATE (WM_GETMINMAXINFO), and from WM_NCCREATE on the object is attached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main_window.h"
#include "magnifier/lens.h"

namespace {

struct Received {
    HWND window = nullptr;
    UINT message = 0;
    LONG_PTR userData = 0;      // the window's GWLP_USERDATA after the procedure returned
    HWND lensWindow = nullptr;  // what the recorded lens object took as its window by then
    HWND mainWindow = nullptr;  // what the program took as its main window by then
};

std::vector<Received> g_received;
const CRevEzid* g_recordedLens = nullptr;

// Runs after each window procedure of this thread has returned from a sent message.
LRESULT CALLBACK AfterEachMessage(int code, WPARAM wParam, LPARAM lParam) noexcept {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        Received r;
        r.window = sent->hwnd;
        r.message = sent->message;
        r.userData = GetWindowLongPtrW(sent->hwnd, GWLP_USERDATA);
        r.lensWindow = g_recordedLens ? g_recordedLens->Window() : nullptr;
        r.mainWindow = g_mainWindow;
        g_received.push_back(r);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Records every sent message of this thread while it lives.
class MessageRecorder {
public:
    explicit MessageRecorder(const CRevEzid* lens) {
        g_received.clear();
        g_recordedLens = lens;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterEachMessage, nullptr, GetCurrentThreadId());
    }
    ~MessageRecorder() {
        if (m_hook) UnhookWindowsHookEx(m_hook);
        g_recordedLens = nullptr;
    }
    bool Recording() const { return m_hook != nullptr; }
    // The messages of one window, in the order it received them.
    static std::vector<Received> Of(HWND window) {
        std::vector<Received> of;
        for (const Received& r : g_received)
            if (r.window == window) of.push_back(r);
        return of;
    }

private:
    HHOOK m_hook = nullptr;
};

std::string Name(UINT message) {
    switch (message) {
        case WM_GETMINMAXINFO: return "WM_GETMINMAXINFO";
        case WM_NCCREATE: return "WM_NCCREATE";
        case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
        case WM_CREATE: return "WM_CREATE";
        default: return "message " + std::to_string(message);
    }
}

// Where a message stands in the list, or -1.
int IndexOf(const std::vector<Received>& received, UINT message) {
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i].message == message) return static_cast<int>(i);
    return -1;
}

TEST(ScreenMessageOrder, TheLensIsAttachedFromWmNcCreateOnWhichComesAfterWmGetMinMaxInfo) {
    CRevEzid lens;  // a lens of this test's own, so that its creation is seen whatever came before
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND window = nullptr;
    {
        MessageRecorder recorder(&lens);
        ASSERT_TRUE(recorder.Recording());
        window = lens.Create(700, 300, 2.0f, owner);
    }
    ASSERT_NE(window, nullptr);
    const std::vector<Received> received = MessageRecorder::Of(window);
    const int minMax = IndexOf(received, WM_GETMINMAXINFO);
    const int ncCreate = IndexOf(received, WM_NCCREATE);
    ASSERT_GE(minMax, 0) << "WM_GETMINMAXINFO not received";
    ASSERT_GE(ncCreate, 0) << "WM_NCCREATE not received";
    EXPECT_LT(minMax, ncCreate) << "WM_GETMINMAXINFO comes first";
    ASSERT_GE(IndexOf(received, WM_CREATE), ncCreate);

    const auto attached = reinterpret_cast<LONG_PTR>(&lens);
    for (size_t i = 0; i < received.size(); ++i) {
        const Received& r = received[i];
        if (static_cast<int>(i) < ncCreate) {
            // Nothing to hand these to yet: they went to DefWindowProcW.
            EXPECT_EQ(r.userData, 0) << "row " << i << " (" << Name(r.message) << ")";
            continue;
        }
        EXPECT_EQ(r.userData, attached) << "row " << i << " (" << Name(r.message) << ")";
        EXPECT_EQ(r.lensWindow, window) << "row " << i << " (" << Name(r.message) << ")";
    }
    DestroyWindow(window);
    // WM_NCDESTROY takes the object off the window.
    DestroyWindow(owner);
}

constexpr wchar_t kOrderTestClass[] = L"OptivaneOrderTest";

TEST(ScreenMessageOrder, TheMainWindowIsKnownFromWmNcCreateOnWhichComesAfterWmGetMinMaxInfo) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kOrderTestClass;
    RegisterClassExW(&wc);
    const HWND savedMain = g_mainWindow;
    g_mainWindow = nullptr;
    const int savedBackground = BackgroundStart;
    BackgroundStart = 1;  // the lens stays hidden
    HWND window = nullptr;
    {
        MessageRecorder recorder(nullptr);
        ASSERT_TRUE(recorder.Recording());
        window = CreateWindowExW(0, kOrderTestClass, L"main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    ASSERT_NE(window, nullptr);
    const std::vector<Received> received = MessageRecorder::Of(window);
    const int minMax = IndexOf(received, WM_GETMINMAXINFO);
    const int ncCreate = IndexOf(received, WM_NCCREATE);
    ASSERT_GE(minMax, 0) << "WM_GETMINMAXINFO not received";
    ASSERT_GE(ncCreate, 0) << "WM_NCCREATE not received";
    EXPECT_LT(minMax, ncCreate) << "WM_GETMINMAXINFO comes first";
    ASSERT_GE(IndexOf(received, WM_CREATE), ncCreate);
    for (size_t i = 0; i < received.size(); ++i) {
        const Received& r = received[i];
        const HWND expected = static_cast<int>(i) < ncCreate ? nullptr : window;
        EXPECT_EQ(r.mainWindow, expected) << "row " << i << " (" << Name(r.message) << ")";
    }

    // The creation's posted messages (the tray icon's) go with the window.
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(window);
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    BackgroundStart = savedBackground;
    g_mainWindow = savedMain;
}

}  // namespace
