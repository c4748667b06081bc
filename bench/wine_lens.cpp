// CPU time of the lens refresh under Wine, measured in this process with the program's own lens
// (the process's CPU time is only reliable for the process itself there). Pointer at rest over a
// test pattern; the X server's share of the drawing is not included.
// With "rest SECONDS" it runs the lens at rest in modes 0, 1 and 2 (and 0 and 1 following the
// keyboard) instead, each as a stretch
// announced on its standard output, for bench/rest.py to measure from outside. With "overlays" it
// prints only what the pointer, the round lens and the crosshair cost against the plain refresh;
// with "views" only what full screen on one monitor costs against the lens of the same size; with
// "docked" only the docked band against a lens of the same size; with "fullscreen" only the
// full-screen refreshes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "bench/rest_phase.h"
#include "driver.h"
#include "magnifier/lens.h"

using namespace e2e;

namespace {

double CpuMs() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

double WallMs() {
    LARGE_INTEGER freq, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / freq.QuadPart;
}

void Prepare(int mode, int fullScreen) {
    g_lens.Hide();
    LensSettings settings = g_lens.Settings();
    settings.fullScreen = fullScreen;
    g_lens.SetSettings(settings);
    g_lens.SetMode(mode);
    g_lens.Show();
    for (int i = 0; i < 20; ++i) g_lens.Tick(1);
}

// Refreshes back to back: CPU and wall time per refresh; returns the CPU time.
double PerRefresh(const char* what, int mode, int fullScreen, int count, int force = 1) {
    Prepare(mode, fullScreen);
    const double c0 = CpuMs(), w0 = WallMs();
    for (int i = 0; i < count; ++i) g_lens.Tick(force);
    const double cpu = CpuMs() - c0, wall = WallMs() - w0;
    std::printf("%-48s %.2f ms CPU, %.2f ms wall per refresh (%d refreshes)\n", what, cpu / count, wall / count, count);
    return cpu / count;
}

// Median wall time of one forced refresh of a 600 x 150 lens at zoom 4 on the GDI path (mode 1),
// over rounds of `perRound` refreshes, with the given picture options.
// The overlays: the round lens, the crosshair and the pointer drawn, off unless asked for.
struct Overlays {
    int shape = 0;
    int crosshair = 0;
    int pointer = 0;
};

double MedianRefreshMs(int smoothing, int colorFilter, int rounds, int perRound, Overlays overlays = {}) {
    LensSettings s = g_lens.Settings();
    s.cx = 600;
    s.cy = 150;
    s.zoom = 4.0f;
    s.fullScreen = 0;
    s.smoothing = smoothing;
    s.colorFilter = colorFilter;
    s.shape = overlays.shape;
    s.crosshair = overlays.crosshair;
    s.pointer = overlays.pointer;
    g_lens.Hide();
    g_lens.SetSettings(s);
    Prepare(1, 0);
    // The pointer as a user sees it over most windows: a cursor that is drawn, not none.
    if (overlays.pointer) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    std::vector<double> perRefresh;
    for (int r = 0; r < rounds; ++r) {
        const double w0 = WallMs();
        for (int i = 0; i < perRound; ++i) g_lens.Tick(1);
        perRefresh.push_back((WallMs() - w0) / perRound);
    }
    std::sort(perRefresh.begin(), perRefresh.end());
    return perRefresh[perRefresh.size() / 2];
}

// The picture options' cost: both configurations taken in turns, so that a busy machine weighs
// on both alike.
void PictureOptions() {
    std::vector<double> plain, filtered;
    for (int turn = 0; turn < 5; ++turn) {
        plain.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40));
        filtered.push_back(MedianRefreshMs(1, kColorFilterInvertedGreyscale, 5, 40));
    }
    std::sort(plain.begin(), plain.end());
    std::sort(filtered.begin(), filtered.end());
    const double a = plain[plain.size() / 2], b = filtered[filtered.size() / 2];
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, exact, no filter:", a);
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, smoothed, inverted greyscale:", b);
    std::printf("%-48s %.2f\n", "ratio smoothed + inverted greyscale / neither:", b / a);
    std::printf("%-48s %.3f ms median per refresh\n",
                "600 x 150, zoom 4, smoothed only:", MedianRefreshMs(1, 0, 5, 40));
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, inverted greyscale only:",
                MedianRefreshMs(0, kColorFilterInvertedGreyscale, 5, 40));
    LensSettings s = g_lens.Settings();
    s.smoothing = 0;
    s.colorFilter = kColorFilterNone;
    g_lens.SetSettings(s);
}

// What the overlays cost against the plain refresh, in turns as above: the pointer drawn, and the
// round lens with the crosshair.
void OverlayCosts() {
    std::vector<double> plain, pointer, roundCross, roundOnly, crossOnly;
    for (int turn = 0; turn < 5; ++turn) {
        plain.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40));
        pointer.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40, Overlays{0, 0, 1}));
        roundCross.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40, Overlays{1, 1, 0}));
        roundOnly.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40, Overlays{1, 0, 0}));
        crossOnly.push_back(MedianRefreshMs(0, kColorFilterNone, 5, 40, Overlays{0, 1, 0}));
    }
    for (auto* v : {&plain, &pointer, &roundCross, &roundOnly, &crossOnly}) std::sort(v->begin(), v->end());
    const double a = plain[2], b = pointer[2], c = roundCross[2];
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, round lens only:", roundOnly[2]);
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, crosshair only:", crossOnly[2]);
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, plain:", a);
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, pointer drawn:", b);
    std::printf("%-48s %.3f ms median per refresh\n", "600 x 150, zoom 4, round lens and crosshair:", c);
    std::printf("%-48s %.2f\n", "ratio pointer drawn / plain:", b / a);
    std::printf("%-48s %.2f\n", "ratio round lens + crosshair / plain:", c / a);
    LensSettings s = g_lens.Settings();
    s.shape = 0;
    s.crosshair = 0;
    s.pointer = 0;
    g_lens.SetSettings(s);
}

// The lens as large as the screen, in a window without a frame (view 0), or full screen on the
// pointer's monitor (view 1): on one monitor the two cover the same pixels.
void PrepareView(int mode, int view) {
    g_lens.Hide();
    LensSettings s = g_lens.Settings();
    s.cx = GetSystemMetrics(SM_CXSCREEN);
    s.cy = GetSystemMetrics(SM_CYSCREEN);
    s.border = 0;
    s.zoom = 2.0f;
    s.fullScreenMonitor = view;
    g_lens.SetSettings(s);
    g_lens.ApplyBorder();
    Prepare(mode, view);
}

double MedianViewMs(int mode, int view, int force, int rounds, int perRound) {
    PrepareView(mode, view);
    std::vector<double> perRefresh;
    for (int r = 0; r < rounds; ++r) {
        const double w0 = WallMs();
        for (int i = 0; i < perRound; ++i) g_lens.Tick(force);
        perRefresh.push_back((WallMs() - w0) / perRound);
    }
    std::sort(perRefresh.begin(), perRefresh.end());
    return perRefresh[perRefresh.size() / 2];
}

// Full screen on the pointer's monitor against the lens of the same size, in turns: a forced
// refresh of the live picture (mode 1) and the unchanged refresh at rest (modes 0 and 1).
void ViewCosts() {
    const struct {
        const char* what;
        int mode;
        int force;
        int perRound;
    } rows[] = {{"mode 1, GDI path, forced refresh", 1, 1, 20},
                {"mode 0, unchanged refresh", 0, 0, 400},
                {"mode 1, GDI path, unchanged refresh", 1, 0, 400}};
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    for (int view = 0; view < 2; ++view) {
        PrepareView(1, view);
        const RECT r = g_lens.WindowRect();
        std::printf("%s at %ld,%ld-%ld,%ld\n", view ? "full screen on one monitor" : "the lens as large as the screen",
                    r.left, r.top, r.right, r.bottom);
    }
    for (const auto& row : rows) {
        std::vector<double> lens, monitor;
        for (int turn = 0; turn < 5; ++turn) {
            lens.push_back(MedianViewMs(row.mode, 0, row.force, 5, row.perRound));
            monitor.push_back(MedianViewMs(row.mode, 1, row.force, 5, row.perRound));
        }
        std::sort(lens.begin(), lens.end());
        std::sort(monitor.begin(), monitor.end());
        std::printf("%s, lens %d x %d: %.3f ms; full screen on one monitor: %.3f ms median per refresh; ratio %.2f\n",
                    row.what, w, h, lens[2], monitor[2], lens[2] > 0 ? monitor[2] / lens[2] : 0.0);
    }
    PrepareView(0, 0);
    g_lens.Hide();
    LensSettings s = g_lens.Settings();
    s.cx = 600;
    s.cy = 150;
    s.fullScreen = 0;
    s.fullScreenMonitor = 0;
    g_lens.SetSettings(s);
}

// The screen as Windows copies it, without layered windows: the lens then takes the path it takes
// on Windows, a copy of its source at every refresh in the live modes. Under Wine the copy still
// shows the lens, which changes nothing of its cost.
class WindowsPathSource final : public ScreenSource {
public:
    HDC Open() override { return GetDC(nullptr); }
    void Close(HDC dc) override { ReleaseDC(nullptr, dc); }
    bool ShowsLayeredWindows() const override { return false; }
};

// A lens as wide as the screen and 150 rows high, in a window or as the docked band across the top
// (the same size): the band against the lens it replaces.
void PrepareWide(int mode, int docked) {
    g_lens.Hide();
    LensSettings s = g_lens.Settings();
    s.cx = GetSystemMetrics(SM_CXSCREEN);
    s.cy = 150;
    s.zoom = 2.0f;
    s.fullScreen = 0;
    s.docked = docked;
    g_lens.SetSettings(s);
    g_lens.SetMode(mode);
    g_lens.Show();
    for (int i = 0; i < 20; ++i) g_lens.Tick(1);
}

double MedianWideMs(int mode, int docked, int force, int rounds, int perRound) {
    PrepareWide(mode, docked);
    std::vector<double> perRefresh;
    for (int r = 0; r < rounds; ++r) {
        const double w0 = WallMs();
        for (int i = 0; i < perRound; ++i) g_lens.Tick(force);
        perRefresh.push_back((WallMs() - w0) / perRound);
    }
    std::sort(perRefresh.begin(), perRefresh.end());
    return perRefresh[perRefresh.size() / 2];
}

// The docked band against the lens of its size, forced and unchanged refreshes, in turns. Under
// Wine the live lens in a window copies nothing at rest (its source lies under it, and Wine's
// copies would show the lens itself), while the band's source lies below it and is copied at
// every refresh; the rows of the Windows path compare the two doing the same work.
void DockedCosts() {
    const struct {
        const char* what;
        int mode;
        int force;
        int perRound;
        bool windowsPath;
    } rows[] = {
        {"mode 0, forced refresh", 0, 1, 40, false},
        {"mode 0, unchanged refresh", 0, 0, 200, false},
        {"mode 1, Wine path, forced refresh", 1, 1, 40, false},
        {"mode 1, Wine path, unchanged refresh", 1, 0, 200, false},
        {"mode 1, Windows path, forced refresh", 1, 1, 40, true},
        {"mode 1, Windows path, unchanged refresh", 1, 0, 200, true},
    };
    const int width = GetSystemMetrics(SM_CXSCREEN);
    WindowsPathSource windowsPath;
    for (const auto& row : rows) {
        g_lens.SetScreenSource(row.windowsPath ? &windowsPath : nullptr);
        std::vector<double> lens, band;
        for (int turn = 0; turn < 5; ++turn) {
            lens.push_back(MedianWideMs(row.mode, 0, row.force, 5, row.perRound));
            band.push_back(MedianWideMs(row.mode, 1, row.force, 5, row.perRound));
        }
        std::sort(lens.begin(), lens.end());
        std::sort(band.begin(), band.end());
        std::printf("%d x 150, zoom 2, %-40s lens %.3f ms, docked band %.3f ms, ratio %.2f\n", width, row.what, lens[2],
                    band[2], lens[2] > 0 ? band[2] / lens[2] : 0.0);
    }
    g_lens.SetScreenSource(nullptr);
    LensSettings s = g_lens.Settings();
    s.docked = 0;
    s.cx = 600;
    s.cy = 150;
    g_lens.Hide();
    g_lens.SetSettings(s);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    PatternWindow pattern(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    MovePointer(640, 400);
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!g_lens.Create(700, 300, 2.0f, owner)) return 1;
    if (argc > 2 && std::wcscmp(argv[1], L"rest") == 0) {
        // The lens as the program runs it: on its own timer, in a plain message loop.
        const double seconds = _wtof(argv[2]);
        const char* names[] = {"mode0", "mode1", "mode2"};
        for (int mode = 0; mode < 3; ++mode) {
            Prepare(mode, 0);
            RunRestPhase(names[mode], seconds);
        }
        // Following the keyboard on, with nothing moving: one more read of the focus a refresh.
        const char* following[] = {"mode0follow", "mode1follow"};
        for (int mode = 0; mode < 2; ++mode) {
            Prepare(mode, 0);
            g_lens.SetFollow(1);
            RunRestPhase(following[mode], seconds);
            g_lens.SetFollow(0);
        }
        // Full screen on the pointer's monitor against the lens of the same size.
        const char* views[] = {"mode0lensfull", "mode0monitor", "mode1lensfull", "mode1monitor"};
        for (int i = 0; i < 4; ++i) {
            PrepareView(i / 2, i % 2);
            RunRestPhase(views[i], seconds);
        }
        // The docked band against the lens of its size; mode 1 also on the path Windows takes.
        WindowsPathSource windowsPath;
        const char* wide[3][2] = {
            {"mode0wide", "mode0docked"}, {"mode1wide", "mode1docked"}, {"mode1widewin", "mode1dockedwin"}};
        for (int row = 0; row < 3; ++row) {
            g_lens.SetScreenSource(row == 2 ? &windowsPath : nullptr);
            for (int docked = 0; docked < 2; ++docked) {
                PrepareWide(row == 0 ? 0 : 1, docked);
                RunRestPhase(wide[row][docked], seconds);
            }
        }
        g_lens.SetScreenSource(nullptr);
        g_lens.Hide();
        return 0;
    }
    // "docked": only the docked band against the lens of its size.
    if (argc > 1 && std::wcscmp(argv[1], L"docked") == 0) {
        DockedCosts();
        g_lens.Hide();
        return 0;
    }
    // "views": only full screen on one monitor against the lens of the same size.
    if (argc > 1 && std::wcscmp(argv[1], L"views") == 0) {
        ViewCosts();
        g_lens.Hide();
        return 0;
    }
    // "fullscreen": only the full-screen refreshes of modes 0 and 1, on the display as it is.
    if (argc > 1 && std::wcscmp(argv[1], L"fullscreen") == 0) {
        std::printf("screen %d x %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        PerRefresh("mode 0, full screen, zoom 2, forced refresh:", 0, 1, 100);
        PerRefresh("mode 1, GDI path, full screen, zoom 2:", 1, 1, 100);
        g_lens.Hide();
        return 0;
    }
    // "overlays": only the overlays against the plain refresh.
    if (argc > 1 && std::wcscmp(argv[1], L"overlays") == 0) {
        OverlayCosts();
        g_lens.Hide();
        return 0;
    }
    PerRefresh("mode 1, GDI path, 600 x 150, zoom 2:", 1, 0, 500);
    const double plain = PerRefresh("mode 1, GDI path, full screen, zoom 2:", 1, 1, 200);
    g_lens.SetSmoothing(1);
    g_lens.SetColorFilter(kColorFilterInvertedGreyscale);
    const double smoothed = PerRefresh("the same, smoothed, inverted greyscale:", 1, 1, 200);
    std::printf("%-48s %.2f\n", "ratio full screen smoothed + inverted / plain:", plain > 0 ? smoothed / plain : 0.0);
    g_lens.SetSmoothing(0);
    g_lens.SetColorFilter(kColorFilterNone);
    PerRefresh("mode 0, 600 x 150, zoom 2, forced refresh:", 0, 0, 500);
    PerRefresh("mode 0, 600 x 150, zoom 2, unchanged refresh:", 0, 0, 2000, 0);
    PerRefresh("mode 1, GDI path, 600 x 150, zoom 2, unchanged:", 1, 0, 2000, 0);
    PictureOptions();
    OverlayCosts();
    ViewCosts();
    DockedCosts();
    g_lens.Hide();
    return 0;
}
