// The real program on two monitors: the primary at (0, 0), 1920 x 1080, and a second one of the
// same size left of it, so that the virtual screen starts at (-1920, 0). These tests run on a
// display of their own (scripts/test starts it) and fail anywhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "lens_picture.h"
#include "platform/gdiplus_api.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kHelp = 32776, kFullScreen = 32791, kZoomIn = 33102;
constexpr unsigned kMode1 = 32779, kMode2 = 32780, kMode3 = 32781;
constexpr RECT kPrimary{0, 0, 1920, 1080};
constexpr RECT kLeft{-1920, 0, 0, 1080};
constexpr RECT kVirtual{-1920, 0, 1920, 1080};

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        // The display these tests are meant for.
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
        const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        ASSERT_TRUE(Same(virtualScreen, kVirtual)) << Text(virtualScreen);
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
        m_folder = MakeProgramFolder(L"two");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(-1000, 500);
    }
    void TearDown() override {
        m_app.Exit();
        m_systemMagnification.reset();
        RemoveTree(m_folder);
    }

    // The program in the background, with the stand-in Magnification.dll in the system folder or
    // without it (the group runs alone on its display: no other test meets the stand-in there).
    void StartProgram(bool magnification) {
        m_systemMagnification.reset();
        if (magnification) {
            const char* stub = std::getenv("OPTIVANE_MAGSTUB");
            ASSERT_NE(stub, nullptr);
            m_systemMagnification = std::make_unique<SystemFolderLibrary>(ToWindowsPath(stub), L"Magnification.dll");
            ASSERT_TRUE(m_systemMagnification->Installed());
        }
        ASSERT_TRUE(m_app.Start(m_ini, L"-bg"));
        m_main = m_app.Main();
        m_lens = m_app.Lens();
        WaitForInputIdle(m_app.Handle(), 10000);
        m_control = FindWindowExW(m_lens, nullptr, L"Magnifier", nullptr);
        if (magnification) ASSERT_NE(m_control, nullptr);
    }

    void Command(unsigned id) { m_app.Command(id); }

    // The lens hidden, the pattern is painted again and shows where the lens was, around each
    // point (the centre pixel alone would look the same in an enlarged picture): the still pictures
    // the lens and the stand-in take at the next show are of the pattern. On this display the
    // place a hidden window leaves is not always painted again by itself.
    static bool PatternBack(PatternWindow& pattern, const POINT* points, size_t count) {
        pattern.SetInverted(false);
        return WaitFor(
            [&] {
                for (size_t i = 0; i < count; ++i) {
                    for (const POINT d : {POINT{-200, -50}, POINT{200, 50}, POINT{-7, 3}}) {
                        const POINT q{points[i].x + d.x, points[i].y + d.y};
                        if (PtInRect(&kVirtual, q) && ScreenPixel(q.x, q.y) != PatternColor(q.x, q.y)) return false;
                    }
                }
                return true;
            },
            5s);
    }

    // The mode command, and the lens shown in that mode. The command applies the mode a moment
    // later (it is stored then); a show before that would show the lens in the old mode first.
    void SwitchMode(unsigned command) {
        Command(command);
        const std::wstring mode = std::to_wstring(command - kMode1);
        ASSERT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"zoom_mode") == mode; }, 5s));
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_lens, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        if (!IsVisible(m_lens)) Command(kShowHide);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 5s));
    }

    bool WaitPlaced(const RECT& want, Millis deadline = 5s) {
        return WaitFor([&] { return IsVisible(m_lens) && Same(WindowRect(m_lens), want); }, deadline);
    }

    // Waits until the picture matches; the last mismatch when it never did.
    std::string WaitPicture(POINT pointer, float zoom, bool fullScreen, float controlZoom) {
        const ExpectedLens want = Expected(pointer, zoom, fullScreen);
        std::string mismatch = "lens not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_lens) || !SameRect(WindowRect(m_lens), want.lens)) {
                    mismatch = "lens at " + Text(WindowRect(m_lens));
                    return false;
                }
                mismatch = LensPictureMismatch(m_lens, want, controlZoom);
                return mismatch.empty();
            },
            5s, 50ms);
        return mismatch;
    }

    // The lens's key, as the lens receives it with the keyboard.
    LRESULT Key(WPARAM key) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(m_lens, WM_KEYDOWN, key, 0, SMTO_BLOCK, 5000, &answer);
        return static_cast<LRESULT>(answer);
    }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
    HWND m_control = nullptr;
    std::unique_ptr<SystemFolderLibrary> m_systemMagnification;
};

// Centred on the pointer on the left monitor, across the seam and at the far left, in every mode,
// on the own GDI path and with the Magnification control.
TEST_F(TwoMonitors, TheLensShowsThePatternUnderThePointerOnBothMonitors) {
    PatternWindow pattern(kVirtual);
    const POINT points[] = {{-1000, 500}, {0, 300}, {-1620, 540}, {-1000, 1000}};
    const unsigned modes[] = {kMode1, kMode2, kMode3};
    for (bool magnification : {false, true}) {
        DeleteFileW(m_ini.c_str());
        MovePointer(points[0].x, points[0].y);
        StartProgram(magnification);
        for (size_t m = 0; m < std::size(modes); ++m) {
            if (IsVisible(m_lens)) Command(kShowHide);
            ASSERT_TRUE(PatternBack(pattern, points, std::size(points)));
            SwitchMode(modes[m]);
            // The control paints modes 1 and 2, scaled by exactly the zoom; the lens itself mode 0.
            const float controlZoom = magnification && m > 0 ? 2.0f : 0.0f;
            for (size_t i = 0; i < std::size(points); ++i) {
                MovePointer(points[i].x, points[i].y);
                EXPECT_EQ(WaitPicture(points[i], 2.0f, false, controlZoom), "")
                    << (magnification ? "control" : "GDI") << ", mode " << m << ", point " << i;
            }
            MovePointer(points[0].x, points[0].y);
        }
        EXPECT_EQ(m_app.Exit(), 0);
    }
}

// Full screen switched on with the pointer on the left monitor covers the whole virtual screen once
// a picture of the screen was taken (the GDI path, and mode 0 at any time); with the Magnification
// control and no picture ever taken it covers the primary monitor only; exactly so at once, with
// the window frame of the border setting on or off before. Switched off, the lens is a window at
// the pointer again.
TEST_F(TwoMonitors, FullScreenFromTheLeftMonitorAndBack) {
    PatternWindow pattern(kVirtual);
    const POINT p{-1000, 500};
    const RECT window{p.x - 300, p.y - 75, p.x + 300, p.y + 75};
    const struct {
        bool magnification;
        const char* mode;  // stored
        const char* border;
        RECT fullScreen;
    } rows[] = {{false, "0", "0", kVirtual}, {false, "0", "1", kVirtual}, {false, "1", "1", kVirtual},
                {true, "1", "0", kPrimary},  {true, "1", "1", kPrimary},  {true, "0", "1", kVirtual}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RemoveTree(m_folder);
        m_folder = MakeProgramFolder(L"two");
        m_ini = m_folder + L"\\optivane.ini";
        ASSERT_TRUE(WriteFileBytes(m_ini, std::string("[Program]\r\nwindow_border=") + rows[i].border +
                                              "\r\nzoom_mode=" + rows[i].mode + "\r\n"));
        MovePointer(p.x, p.y);
        StartProgram(rows[i].magnification);
        Command(kFullScreen);
        EXPECT_TRUE(WaitPlaced(rows[i].fullScreen)) << "row " << i << ": lens at " << Text(WindowRect(m_lens));
        // Wine confines the pointer to a window over the whole screen while it has the foreground.
        HWND away = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"away", WS_POPUP, -200, -200, 20, 20, nullptr,
                                    nullptr, nullptr, nullptr);
        ShowWindow(away, SW_SHOW);
        SetForegroundWindow(away);
        WaitFor([&] { return GetForegroundWindow() == away; }, 5s);
        Command(kFullScreen);
        MovePointer(p.x, p.y);
        EXPECT_TRUE(WaitPlaced(window)) << "row " << i << ": lens at " << Text(WindowRect(m_lens));
        DestroyWindow(away);
        EXPECT_EQ(m_app.Exit(), 0) << "row " << i;
    }
}

// With full_screen_monitor the full-screen lens covers exactly the monitor under the pointer and
// goes with the pointer to the other one; within each the source slides as in full screen across
// all: its centre is c + (p - c) / 2 at zoom 2 for the monitor's centre c, 960 x 540 around it. On
// the own GDI path the picture is checked; with the Magnification control, where the lens is.
TEST_F(TwoMonitors, FullScreenOnOneMonitorGoesWithThePointer) {
    PatternWindow pattern(kVirtual);
    const struct {
        POINT pointer;
        RECT lens;
        RECT source;
    } steps[] = {
        {{-1000, 500}, kLeft, {-1460, 250, -500, 790}},
        {{1500, 300}, kPrimary, {750, 150, 1710, 690}},
        {{1919, 1079}, kPrimary, {959, 539, 1919, 1079}},
        {{-1920, 0}, kLeft, {-1920, 0, -960, 540}},
    };
    for (bool magnification : {false, true}) {
        RemoveTree(m_folder);
        m_folder = MakeProgramFolder(L"two");
        m_ini = m_folder + L"\\optivane.ini";
        ASSERT_TRUE(WriteFileBytes(m_ini, std::string("[Program]\r\nfull_screen=1\r\nfull_screen_monitor=1\r\n"
                                                      "zoom_mode=") +
                                              (magnification ? "1" : "0") + "\r\n"));
        MovePointer(steps[0].pointer.x, steps[0].pointer.y);
        StartProgram(magnification);
        Command(kShowHide);
        for (size_t i = 0; i < std::size(steps); ++i) {
            const POINT p = steps[i].pointer;
            MovePointer(p.x, p.y);
            EXPECT_TRUE(WaitPlaced(steps[i].lens))
                << (magnification ? "control" : "GDI") << ", step " << i << ": lens at " << Text(WindowRect(m_lens));
            if (magnification) continue;
            ExpectedLens want;
            const RECT& l = steps[i].lens;
            const RECT& s = steps[i].source;
            want.lens = {l.left, l.top, l.right, l.bottom};
            want.source = {s.left, s.top, s.right, s.bottom};
            want.width = l.right - l.left;
            want.height = l.bottom - l.top;
            std::string mismatch;
            WaitFor([&] { return (mismatch = LensPictureMismatch(m_lens, want)).empty(); }, 5s, 50ms);
            EXPECT_EQ(mismatch, "") << "step " << i;
        }
        EXPECT_EQ(m_app.Exit(), 0);
    }
}

// The bar beside the lens while a caption shows stays on the lens's monitor, the left one here:
// above the lens with a free row between them where that fits, else below it (its window's top 10
// transparent rows over the lens), and moved sideways into the monitor where the lens hangs off it.
TEST_F(TwoMonitors, TheTouchBarStaysOnTheLeftMonitor) {
    PatternWindow pattern(kVirtual);
    const struct {
        POINT pointer;
        RECT bar;  // its window, 56 rows high and as wide as the lens
    } rows[] = {
        {{-1000, 500}, {-1300, 425 - 46, -700, 425 - 46 + 56}},
        {{-1000, 20}, {-1300, 95 - 10, -700, 95 - 10 + 56}},
        {{-1900, 500}, {-1920, 425 - 46, -1320, 425 - 46 + 56}},
    };
    StartProgram(false);
    HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
    ASSERT_NE(bar, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{-1000, 500}, MONITOR_DEFAULTTONULL), &monitor));
    ASSERT_TRUE(Same(monitor.rcMonitor, kLeft)) << Text(monitor.rcMonitor);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const POINT p = rows[i].pointer;
        MovePointer(p.x, p.y);
        Command(kZoomIn);  // shows the lens, or zooms it, with a caption
        ASSERT_TRUE(WaitPlaced(RECT{p.x - 300, p.y - 75, p.x + 300, p.y + 75})) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return IsVisible(bar) && Same(WindowRect(bar), rows[i].bar); }, 5s))
            << "row " << i << ": bar at " << Text(WindowRect(bar));
        EXPECT_TRUE(Inside(WindowRect(bar), monitor.rcWork)) << "row " << i;
    }
}

// In full screen over both monitors the bar lies on the pointer's monitor, within it: a zoom key
// shows it there, and taps on its "-" and "+" (real mouse input) zoom down and up, as its caption
// and the stored zoom say.
TEST_F(TwoMonitors, FullScreenKeepsTheTouchBarOnThePointersMonitor) {
    PatternWindow pattern(kVirtual);
    const struct {
        POINT pointer;
        RECT monitor;
        WORD key;  // zoom 4 or 6
    } rows[] = {{{-1000, 500}, kLeft, '4'}, {{1000, 500}, kPrimary, '6'}, {{-300, 900}, kLeft, '4'}};
    MovePointer(rows[0].pointer.x, rows[0].pointer.y);
    StartProgram(false);
    HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
    ASSERT_NE(bar, nullptr);
    Command(kShowHide);
    ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens); }, 5s));
    Command(kFullScreen);
    ASSERT_TRUE(WaitPlaced(kVirtual)) << "lens at " << Text(WindowRect(m_lens));
    const auto zoomShown = [&](const char* zoom, const wchar_t* caption) {
        return WaitFor(
            [&] {
                return ReadIni(m_ini, L"Program", L"zoom") == std::wstring(zoom, zoom + std::strlen(zoom)) &&
                       IsVisible(bar) && WindowTitle(bar) == caption;
            },
            5s);
    };
    const auto State = [&] {
        POINT p{};
        GetCursorPos(&p);
        return "caption \"" + Narrow(WindowTitle(bar)) + "\", zoom " + Narrow(ReadIni(m_ini, L"Program", L"zoom")) +
               (IsVisible(bar) ? ", bar shown at " : ", bar hidden at ") + Text(WindowRect(bar)) + ", pointer at " +
               std::to_string(p.x) + "," + std::to_string(p.y) +
               (GetForegroundWindow() == m_lens ? ", lens in front" : ", lens not in front");
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const RECT& monitor = rows[i].monitor;
        MovePointer(rows[i].pointer.x, rows[i].pointer.y);
        ASSERT_TRUE(SetForegroundWindow(m_lens) || GetForegroundWindow() == m_lens) << "row " << i;
        PressKeys({rows[i].key});
        const bool four = rows[i].key == '4';
        ASSERT_TRUE(zoomShown(four ? "4.000000" : "6.000000", four ? L"4.0 X " : L"6.0 X "))
            << "row " << i << ": " << State();
        // The whole bar on the pointer's monitor, as wide as it (no taskbar here), at its top.
        const RECT want{monitor.left, 0, monitor.right, 56};
        EXPECT_TRUE(WaitFor([&] { return Same(WindowRect(bar), want); }, 5s))
            << "row " << i << ": bar at " << Text(WindowRect(bar));
        const RECT at = WindowRect(bar);
        EXPECT_TRUE(Inside(at, monitor)) << "row " << i << ": bar at " << Text(at);
        // "-" at the bar's left end, "+" at its right end, 85 x 45 each.
        Click(at.left + 40, at.top + 22);
        EXPECT_TRUE(zoomShown(four ? "3.000000" : "5.000000", four ? L"3.0 X " : L"5.0 X "))
            << "row " << i << " after \"-\": " << State();
        Click(at.right - 40, at.top + 22);
        EXPECT_TRUE(zoomShown(four ? "4.000000" : "6.000000", four ? L"4.0 X " : L"6.0 X "))
            << "row " << i << " after \"+\": " << State();
        EXPECT_TRUE(Same(WindowRect(m_lens), kVirtual)) << "row " << i;
    }
}

// P and C at negative coordinates read the pattern's colour under the pointer; B copies the picture
// the lens shows there, in the modes with a picture of the program's own.
TEST_F(TwoMonitors, ColourAndPictureFromTheLeftMonitor) {
    PatternWindow pattern(kVirtual);
    const POINT points[] = {{-1000, 500}, {-1620, 80}, {-3, 1000}};
    const unsigned modes[] = {kMode1, kMode2, kMode3};
    StartProgram(false);
    for (size_t m = 0; m < std::size(modes); ++m) {
        for (size_t i = 0; i < std::size(points); ++i) {
            const POINT p = points[i];
            if (IsVisible(m_lens)) Command(kShowHide);
            MovePointer(p.x, p.y);
            ASSERT_TRUE(PatternBack(pattern, points, std::size(points)));
            SwitchMode(modes[m]);
            ASSERT_TRUE(WaitPlaced(RECT{p.x - 300, p.y - 75, p.x + 300, p.y + 75})) << "mode " << m << " point " << i;
            for (WPARAM key : {WPARAM{'P'}, WPARAM{'C'}}) {
                EmptyTheClipboard();
                EXPECT_EQ(Key(key), 1);
                EXPECT_EQ(ClipboardText(), HexColor(PatternColor(p.x, p.y)))
                    << "mode " << m << " point " << i << " key " << static_cast<char>(key);
            }
            EXPECT_EQ(WaitPicture(p, 2.0f, false, 0.0f), "") << "mode " << m << " point " << i;
            EmptyTheClipboard();
            EXPECT_EQ(Key('B'), 1);
            int w = 0, h = 0;
            const std::vector<COLORREF> bitmap = ClipboardBitmap(w, h);
            ASSERT_EQ(w, 600) << "mode " << m << " point " << i;
            ASSERT_EQ(h, 150) << "mode " << m << " point " << i;
            // Zoom 2: the source is 300 x 74 from (p.x - 150, p.y - 37), stretched over 600 x 150;
            // a row of the picture comes from one of the two source rows nearest to it.
            int bad = 0;
            std::string first;
            for (int v = 0; v < h; ++v) {
                for (int u = 0; u < w; ++u) {
                    const int x = p.x - 150 + u / 2;
                    const int y0 = p.y - 37 + v * 74 / 150, y1 = p.y - 37 + (2 * v * 74 + 74) / 300;
                    const COLORREF got = bitmap[static_cast<size_t>(v) * w + u];
                    // What lies off the virtual screen is black in the picture.
                    const auto want = [&](int y) { return PtInRect(&kVirtual, POINT{x, y}) ? PatternColor(x, y) : 0; };
                    if (got != want(y0) && got != want(y1) && bad++ == 0)
                        first = "at " + std::to_string(u) + "," + std::to_string(v) + ": " + Narrow(HexColor(got)) +
                                " for " + Narrow(HexColor(want(y0)));
                }
            }
            EXPECT_EQ(bad, 0) << "mode " << m << " point " << i << ": " << first;
        }
    }
}

// A window of one colour over one monitor.
class ColourWindow {
public:
    ColourWindow(const RECT& area, COLORREF colour) : m_brush(CreateSolidBrush(colour)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TwoMonitorsColour";
        RegisterClassW(&wc);
        m_window =
            CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, area.left, area.top,
                            area.right - area.left, area.bottom - area.top, nullptr, nullptr, wc.hInstance, nullptr);
        SetClassLongPtrW(m_window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(m_brush));
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        UpdateWindow(m_window);
    }
    ~ColourWindow() {
        DestroyWindow(m_window);
        DeleteObject(m_brush);
    }
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;

private:
    HBRUSH m_brush;
    HWND m_window = nullptr;
};

// The pixel in the middle of a picture file, as 0x00RRGGBB; its size in w, h (0 when unreadable).
COLORREF PictureMiddle(const std::wstring& path, UINT& w, UINT& h) {
    w = h = 0;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 0;
    COLORREF middle = 0;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), &bitmap) == Gdiplus::Ok) {
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &w);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &h);
        Gdiplus::ARGB c = 0;
        Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, static_cast<INT>(w / 2), static_cast<INT>(h / 2), &c);
        middle = c & 0xFFFFFF;
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    Gdiplus::GdiplusShutdown(token);
    return middle;
}

// T with the lens on the left monitor exports the picture of that monitor: the red of the left
// monitor, not the blue of the primary one nor black; its Save dialog stands on that monitor.
TEST_F(TwoMonitors, TheExportFromTheLeftMonitorShowsItsPicture) {
    ColourWindow red(kLeft, RGB(200, 60, 40));
    ColourWindow blue(kPrimary, RGB(20, 30, 160));
    ASSERT_TRUE(WaitFor([] { return ScreenPixel(-1000, 500) == 0xC83C28 && ScreenPixel(1000, 500) == 0x141EA0; }, 5s));
    StartProgram(false);
    Command(kShowHide);
    ASSERT_TRUE(WaitPlaced(RECT{-1300, 425, -700, 575}));
    const std::wstring name = m_folder + L"\\left.jpg";
    PostMessageW(m_lens, WM_KEYDOWN, 'T', 0);
    HWND dialog = nullptr, field = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            dialog = FindWindowOf(L"#32770", m_app.Id());
            return dialog && IsVisible(dialog) && (field = FileNameField(dialog)) != nullptr;
        },
        20s));
    DialogGuard closed(m_app.Id());
    // The Save dialog stands in the middle of the lens's monitor, once it has set itself up.
    EXPECT_TRUE(WaitFor(
        [&] {
            const RECT d = WindowRect(dialog);
            return std::abs((d.left + d.right) - (kLeft.left + kLeft.right)) <= 2 &&
                   std::abs((d.top + d.bottom) - (kLeft.top + kLeft.bottom)) <= 2;
        },
        5s))
        << "dialog at " << Text(WindowRect(dialog));
    for (wchar_t c : name) SendMessageW(field, WM_CHAR, c, 1);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    UINT w = 0, h = 0;
    COLORREF middle = 0;
    ASSERT_TRUE(WaitFor([&] { return (middle = PictureMiddle(name, w, h)), w == 250; }, 20s));
    EXPECT_EQ(h, 200u);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 200, 24) << Narrow(HexColor(middle));
    EXPECT_NEAR(static_cast<int>((middle >> 8) & 0xFF), 60, 24) << Narrow(HexColor(middle));
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 40, 24) << Narrow(HexColor(middle));
}

// The lens follows the caret of an edit box on the left monitor: centred on the caret, below its line.
TEST_F(TwoMonitors, FollowingTheCaretOnTheLeftMonitor) {
    ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\nfollow=1\r\nwindow_border=0\r\n"));
    MovePointer(500, 500);
    StartProgram(false);
    Command(kShowHide);
    ASSERT_TRUE(WaitPlaced(RECT{200, 425, 800, 575}));
    HWND edit = CreateWindowExW(0, L"EDIT", L"left", WS_POPUP | WS_BORDER | WS_VISIBLE, -1500, 300, 400, 30, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetForegroundWindow(edit);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 2, 2);
    RECT caret{};
    ASSERT_TRUE(WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || info.hwndCaret != edit) return false;
            caret = info.rcCaret;
            MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&caret), 2);
            return true;
        },
        5s));
    const int cx = caret.left + (caret.right - caret.left) / 2;
    const RECT want{cx - 300, caret.bottom + 8, cx + 300, caret.bottom + 8 + 150};
    EXPECT_TRUE(WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return Same(WindowRect(m_lens), want);
        },
        5s))
        << "lens at " << Text(WindowRect(m_lens)) << ", caret at " << Text(caret);
    EXPECT_LT(want.right, 0);
    DestroyWindow(edit);
}

// The help screen opens maximised on the pointer's monitor: from the left monitor there, from the
// primary there, and one shown on the other monitor moves to the pointer's when it is asked for
// again.
TEST_F(TwoMonitors, TheHelpScreenIsMaximisedOnThePointersMonitor) {
    const struct {
        POINT pointer;
        RECT monitor;
        bool hideFirst;  // closed into the notification area before
    } rows[] = {{{-1000, 500}, kLeft, true},
                {{1000, 500}, kPrimary, true},
                {{-300, 900}, kLeft, false},
                {{1900, 20}, kPrimary, false}};
    StartProgram(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].hideFirst && IsVisible(m_main)) {
            PostMessageW(m_main, WM_CLOSE, 0, 0);
            ASSERT_TRUE(WaitFor([&] { return !IsVisible(m_main); }, 5s)) << "row " << i;
        }
        // Wine may hold the pointer inside a maximised window that had the foreground, also after
        // it was hidden: a window of the test takes the foreground first.
        HWND away = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"away", WS_POPUP, -200, -200, 20, 20, nullptr,
                                    nullptr, nullptr, nullptr);
        ShowWindow(away, SW_SHOW);
        SetForegroundWindow(away);
        const POINT p = rows[i].pointer;
        EXPECT_TRUE(WaitFor(
            [&] {
                MovePointer(p.x, p.y);
                POINT at{};
                return GetCursorPos(&at) && at.x == p.x && at.y == p.y;
            },
            5s))
            << "row " << i;
        Command(kHelp);
        DestroyWindow(away);
        const RECT& want = rows[i].monitor;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        EXPECT_TRUE(WaitFor(
            [&] {
                return IsVisible(m_main) && IsZoomed(m_main) &&
                       GetMonitorInfoW(MonitorFromWindow(m_main, MONITOR_DEFAULTTONULL), &monitor) &&
                       Same(monitor.rcMonitor, want);
            },
            10s))
            << "row " << i << ": on " << Text(monitor.rcMonitor) << ", window at " << Text(WindowRect(m_main));
        // Its client area fills that monitor's work area (no taskbar here: the whole monitor).
        RECT client{};
        GetClientRect(m_main, &client);
        POINT origin{0, 0};
        ClientToScreen(m_main, &origin);
        const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        EXPECT_TRUE(Inside(onScreen, want)) << "row " << i << ": client at " << Text(onScreen);
        EXPECT_GE(client.right, 1800) << "row " << i;
    }
}

}  // namespace
