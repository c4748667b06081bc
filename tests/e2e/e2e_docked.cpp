// The docked band of the real program: its place across the top of the pointer's monitor, what it
// shows, and the application desktop toolbar it holds with the shell while it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "lens_picture.h"
// After the Windows headers that driver.h brings, which it needs.
#include <shellapi.h>

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kFullScreen = 32791, kDocked = 20040;
constexpr int kBandHeight = 150;

// What another program sees of the bars at the top edge: the top the shell gives a bar of its own
// that asks for the top rows. The shell puts it below every bar registered there, so while the
// band holds its place this is the band's bottom, and 0 when no bar is there.
int TopBarEdge() {
    HWND probe = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"top bar probe", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!probe) return -1;
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.hWnd = probe;
    data.uCallbackMessage = WM_APP + 7;
    int edge = -1;
    if (SHAppBarMessage(ABM_NEW, &data)) {
        data.uEdge = ABE_TOP;
        data.rc = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), 40};
        SHAppBarMessage(ABM_QUERYPOS, &data);
        edge = data.rc.top;
        SHAppBarMessage(ABM_REMOVE, &data);
    }
    DestroyWindow(probe);
    return edge;
}

bool WaitEdge(int edge, Millis deadline = 5s) {
    return WaitFor([&] { return TopBarEdge() == edge; }, deadline, 50ms);
}

// The band for the pointer on the one monitor of the test display, and the source it shows: the
// band's size halved and divided by the zoom, centred on the pointer, but starting just below the
// band where it would reach into the band's rows.
ExpectedLens ExpectedBand(POINT pointer, float zoom) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    ExpectedLens want;
    want.lens = Rect{0, 0, screenW, kBandHeight};
    want.width = screenW;
    want.height = kBandHeight;
    const int sw = static_cast<int>(screenW * 0.5 / zoom);
    const int sh = static_cast<int>(kBandHeight * 0.5 / zoom);
    int top = pointer.y - sh;
    if (top < kBandHeight) top = kBandHeight;
    want.source = Rect{pointer.x - sw, top, pointer.x + sw, top + 2 * sh};
    return want;
}

// Without a desktop, Wine shows the notification icons in a small window at the screen's top left,
// over every other window whatever its place in the z-order: that part of the band is not seen.
RECT WineTrayIcons() {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray && IsVisible(tray) ? WindowRect(tray) : RECT{};
}

class Docked : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"docked");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(640, 400);
    }
    void TearDown() override {
        m_app.Exit();
        // A band that a failed test left registered would push every later bar down: the shell
        // keeps it after its program has ended.
        for (HWND band : m_bands) {
            APPBARDATA data{};
            data.cbSize = sizeof(data);
            data.hWnd = band;
            SHAppBarMessage(ABM_REMOVE, &data);
        }
        RemoveTree(m_folder);
    }

    void WriteSettings(int mode, int docked) {
        const std::string text = "[Program]\r\nzoom=2.000000\r\nzoom_mode=" + std::to_string(mode) +
                                 "\r\ncx=600\r\ncy=" + std::to_string(kBandHeight) +
                                 "\r\ndocked=" + std::to_string(docked) + "\r\n";
        ASSERT_TRUE(WriteFileBytes(m_ini, text));
    }

    void StartProgram() {
        ASSERT_TRUE(m_app.Start(m_ini, L""));
        m_band = m_app.Lens();
        m_bands.push_back(m_band);
    }

    bool WaitBand() {
        const ExpectedLens want = ExpectedBand(POINT{640, 400}, 2.0f);
        return WaitFor([&] { return IsVisible(m_band) && SameRect(WindowRect(m_band), want.lens); }, 10s);
    }

    // Waits until the band shows the source for the pointer; the last mismatch when it never did.
    // The touch bar lies just below the band, where the band's source begins when the pointer is in
    // its rows: under Wine a live screen copy shows the bar, so the wait outlasts its caption.
    std::string WaitPicture(POINT pointer) {
        const ExpectedLens want = ExpectedBand(pointer, 2.0f);
        std::string mismatch = "band not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_band) || !SameRect(WindowRect(m_band), want.lens)) return false;
                mismatch = LensPictureMismatch(m_band, want, 0.0f, false, WineTrayIcons());
                return mismatch.empty();
            },
            10s, 100ms);
        return mismatch;
    }

    std::wstring Ini(const wchar_t* key) { return ReadIni(m_ini, L"Program", key); }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
    HWND m_band = nullptr;
    std::vector<HWND> m_bands;  // every band of the test, for the cleanup
};

TEST_F(Docked, TheBandLiesAcrossTheTopAndShowsTheAreaAroundThePointerButNeverItself) {
    PatternWindow pattern(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    const int modes[] = {0, 1};
    // Below the band, and in the band's own rows, where it shows what lies just below it.
    const POINT pointers[] = {{640, 400}, {900, 60}};
    for (int mode : modes) {
        WriteSettings(mode, 1);
        MovePointer(pointers[0].x, pointers[0].y);
        StartProgram();
        ASSERT_TRUE(WaitBand()) << "mode " << mode << ": band at " << WindowRect(m_band).left << ","
                                << WindowRect(m_band).top << "," << WindowRect(m_band).right << ","
                                << WindowRect(m_band).bottom;
        // The shell was asked for the band's rectangle at the top edge: another bar goes below it.
        EXPECT_TRUE(WaitEdge(kBandHeight)) << "mode " << mode << ": top edge " << TopBarEdge();
        for (const POINT& p : pointers) {
            MovePointer(p.x, p.y);
            EXPECT_EQ(WaitPicture(p), "") << "mode " << mode << ", pointer " << p.x << "," << p.y;
        }
        EXPECT_EQ(m_app.Exit(), 0) << "mode " << mode;
    }
}

// The band's place goes back to the shell when it hides, at Exit and at the end of the session,
// after which Windows may end the process at any moment.
TEST_F(Docked, TheBandGivesItsPlaceBackWhenItHidesAtExitAndAtTheEndOfTheSession) {
    enum class Way { Hide, Exit, EndOfSession };
    const struct {
        const char* what;
        Way way;
    } rows[] = {{"exit", Way::Exit}, {"hide", Way::Hide}, {"end of session", Way::EndOfSession}};
    for (const auto& row : rows) {
        WriteSettings(1, 1);
        StartProgram();
        ASSERT_TRUE(WaitBand()) << row.what;
        ASSERT_TRUE(WaitEdge(kBandHeight)) << row.what << ": top edge " << TopBarEdge();
        switch (row.way) {
            case Way::Hide:
                m_app.Command(kShowHide);
                EXPECT_TRUE(WaitEdge(0)) << row.what << ": top edge " << TopBarEdge();
                // Shown again, it takes its place again.
                m_app.Command(kShowHide);
                EXPECT_TRUE(WaitEdge(kBandHeight)) << row.what << " and show: top edge " << TopBarEdge();
                EXPECT_EQ(m_app.Exit(), 0);
                break;
            case Way::Exit:
                EXPECT_EQ(m_app.Exit(), 0);
                EXPECT_TRUE(WaitEdge(0)) << row.what << ": top edge " << TopBarEdge();
                break;
            case Way::EndOfSession: {
                DWORD_PTR answer = 0;
                SendMessageTimeoutW(m_app.Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer);
                SendMessageTimeoutW(m_app.Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer);
                // The session ends the process without another message.
                m_app.Kill();
                EXPECT_TRUE(WaitEdge(0)) << row.what << ": top edge " << TopBarEdge();
                break;
            }
        }
    }
}

// The menu's command and the key D switch between the lens and the band; full screen and the band
// exclude each other. Each change is in the settings file at once.
TEST_F(Docked, TheCommandAndKeyDSwitchAndFullScreenEndsTheBand) {
    WriteSettings(1, 0);
    StartProgram();
    ASSERT_TRUE(WaitFor(
        [&] {
            return IsVisible(m_band) && SameRect(WindowRect(m_band), Rect{340, 325, 940, 475});
        },
        10s));
    EXPECT_EQ(TopBarEdge(), 0);

    m_app.Command(kDocked);
    EXPECT_TRUE(WaitBand()) << "at " << WindowRect(m_band).left << "," << WindowRect(m_band).top << ","
                            << WindowRect(m_band).right << "," << WindowRect(m_band).bottom;
    EXPECT_TRUE(WaitEdge(kBandHeight)) << "top edge " << TopBarEdge();
    EXPECT_EQ(Ini(L"docked"), L"1");

    // The key goes to the lens while it has the keyboard, as after a click on its title.
    const auto pressInLens = [&](WORD key) {
        SetForegroundWindow(m_band);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == m_band; }, 5s));
        PressKeys({key});
    };
    pressInLens('D');
    EXPECT_TRUE(WaitFor([&] { return SameRect(WindowRect(m_band), Rect{340, 325, 940, 475}); }, 5s));
    EXPECT_TRUE(WaitEdge(0)) << "top edge " << TopBarEdge();
    EXPECT_TRUE(WaitFor([&] { return Ini(L"docked") == L"0"; }, 5s));

    pressInLens('D');
    EXPECT_TRUE(WaitBand());
    EXPECT_TRUE(WaitEdge(kBandHeight)) << "top edge " << TopBarEdge();

    m_app.Command(kFullScreen);
    EXPECT_TRUE(WaitFor(
        [&] {
            return SameRect(WindowRect(m_band),
                            Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        },
        5s));
    EXPECT_TRUE(WaitEdge(0)) << "top edge " << TopBarEdge();
    EXPECT_EQ(Ini(L"docked"), L"0");
    EXPECT_EQ(Ini(L"full_screen"), L"1");

    m_app.Command(kDocked);
    EXPECT_TRUE(WaitBand());
    EXPECT_EQ(Ini(L"full_screen"), L"0");
    EXPECT_EQ(Ini(L"docked"), L"1");
}

}  // namespace
