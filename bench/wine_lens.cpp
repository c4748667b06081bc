// CPU time of the lens refresh under Wine, measured in this process with the program's own lens
// (the process's CPU time is only reliable for the process itself there). Pointer at rest over a
// test pattern; the X server's share of the drawing is not included.
// With "rest SECONDS" it runs the lens at rest in modes 0, 1 and 2 (and 0 and 1 following the
// keyboard) instead, each as a stretch
// announced on its standard output, for bench/rest.py to measure from outside. With "overlays" it
// prints only what the pointer, the round lens and the crosshair cost against the plain refresh;
// with "fullscreen" only the full-screen refreshes.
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
    g_lens.Hide();
    return 0;
}
