// Times a start under Wine until the program's first top-level window exists, as a median over
// several runs, next to the same figure for the minimal one-window program (the Wine floor).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

constexpr unsigned kFullScreenCommand = 32791;
// The program's own waits on the way to a shown lens: none at start; 30 ms after a full-screen
// change in mode 0, so that the still picture is taken once the hidden lens has left the screen.
constexpr double kStartDelayMs = 0.0;
constexpr double kFullScreenDelayMs = 30.0;

double StartOnce(const std::wstring& exe, const std::wstring& args, const wchar_t* className, bool waitExit) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    Process process;
    QueryPerformanceCounter(&t0);
    if (!process.Start(exe, args)) return -1;
    if (waitExit) {
        process.WaitExit(20s);
    } else {
        if (!WaitForWindow(className, process.Id(), 20s)) return -1;
    }
    QueryPerformanceCounter(&t1);
    double ms = (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart;
    if (!waitExit) {
        HWND window = FindWindowOf(className, process.Id());
        PostMessageW(window, WM_COMMAND, 105, 0);
        process.WaitExit(10s);
    }
    return ms;
}

// Start (without -bg) until the lens window is on the screen.
double StartUntilLens(const std::wstring& exe, const std::wstring& args) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    Process process;
    QueryPerformanceCounter(&t0);
    if (!process.Start(exe, args)) return -1;
    HWND lens = nullptr;
    if (!WaitFor([&] { return (lens = FindWindowOf(L"RealTimeMagnifier1", process.Id())) && IsVisible(lens); }, 20s,
                 1ms))
        return -1;
    QueryPerformanceCounter(&t1);
    PostMessageW(FindWindowOf(L"Optivane", process.Id()), WM_COMMAND, 105, 0);
    process.WaitExit(10s);
    return (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart;
}

// A full-screen change of a shown lens until the lens is on the screen again with its new size.
double FullScreenChangeOnce(HWND main, HWND lens) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    const RECT before = WindowRect(lens);
    QueryPerformanceCounter(&t0);
    PostMessageW(main, WM_COMMAND, kFullScreenCommand, 0);
    if (!WaitFor(
            [&] {
                const RECT now = WindowRect(lens);
                return IsVisible(lens) && !EqualRect(&now, &before);
            },
            20s, 1ms))
        return -1;
    QueryPerformanceCounter(&t1);
    return (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart;
}

// Pointer move until the lens has followed it.
double FollowOnce(HWND lens, int x, int y) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    MovePointer(x, y);
    WaitFor([&] { return WindowRect(lens).left == x - 300 && WindowRect(lens).top == y - 75; }, 5s, 1ms);
    QueryPerformanceCounter(&t1);
    return (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_start FLOOR.exe [runs]\n");
        return 2;
    }
    int runs = argc > 2 ? _wtoi(argv[2]) : 9;
    std::wstring exe = ProgramPath();
    std::wstring floor = argv[1];
    std::wstring folder = MakeTempFolder(L"bench");
    std::wstring args = L"-bg \"ini_path=" + folder + L"\\bench.ini\"";
    // The three starts in turn, so that each ratio compares starts made at nearly the same time on a
    // machine whose speed drifts.
    std::vector<double> program, baseline, lens, programRatio, lensRatio;
    std::vector<double> follow, fullScreen, windowed;
    std::wstring lensArgs = L"\"ini_path=" + folder + L"\\bench.ini\"";
    for (int i = 0; i < runs + 1; ++i) {
        double a = StartOnce(exe, args, L"Optivane", false);
        double b = StartOnce(floor, L"", nullptr, true);
        double c = StartUntilLens(exe, lensArgs);
        if (i == 0) continue;  // warm-up
        program.push_back(a);
        baseline.push_back(b);
        lens.push_back(c);
        if (b > 0) {
            programRatio.push_back(a / b);
            lensRatio.push_back((c - kStartDelayMs) / b);
        }
    }
    {
        Process app;
        app.Start(exe, lensArgs);
        HWND window = nullptr;
        WaitFor([&] { return (window = FindWindowOf(L"RealTimeMagnifier1", app.Id())) && IsVisible(window); }, 20s);
        for (int i = 0; i < runs; ++i) follow.push_back(FollowOnce(window, 400 + 40 * (i % 2), 300 + 30 * (i % 2)));
        // Into full screen and back, in mode 0 (the settings file holds no other mode).
        HWND main = FindWindowOf(L"Optivane", app.Id());
        for (int i = 0; i < 2 * runs; ++i) {
            const double ms = FullScreenChangeOnce(main, window);
            if (ms >= 0) (i % 2 == 0 ? fullScreen : windowed).push_back(ms);
        }
        PostMessageW(FindWindowOf(L"Optivane", app.Id()), WM_COMMAND, 105, 0);
        app.WaitExit(10s);
    }
    // A second copy while the first runs: from its start until it has told the first and ended.
    std::vector<double> second, secondHiding;
    {
        Process first;
        first.Start(exe, args);
        WaitForWindow(L"Optivane", first.Id(), 20s);
        std::wstring secondArgs = L"\"ini_path=" + folder + L"\\second.ini\"";
        // Each second start toggles the running copy's lens: the even ones show it, the odd ones
        // hide it. Under Wine without a window manager a hide waits up to 2 s for one, and the
        // second copy's notice to the lens window waits with it.
        for (int i = 0; i < 2 * runs; ++i) {
            double a = StartOnce(exe, secondArgs, nullptr, true);
            (i % 2 == 0 ? second : secondHiding).push_back(a);
        }
        PostMessageW(FindWindowOf(L"Optivane", first.Id()), WM_COMMAND, 105, 0);
        first.WaitExit(10s);
    }
    RemoveTree(folder);
    double ml = Median(lens), mf = Median(follow);
    double mp = Median(program), mb = Median(baseline);
    std::printf("start until main window: median %.1f ms over %d runs\n", mp, runs);
    std::printf("wine floor (one window): median %.1f ms over %d runs\n", mb, runs);
    std::printf("ratio start / floor: %.2f (median of the ratios run by run)\n", Median(programRatio));
    std::printf(
        "start until lens visible: median %.1f ms over %d runs, of which the program's own waits %.0f ms (%.0f %%)\n",
        ml, runs, kStartDelayMs, ml > 0 ? 100.0 * kStartDelayMs / ml : 0.0);
    std::printf("ratio (start until lens visible - own waits) / floor: %.2f (median of the ratios run by run)\n",
                Median(lensRatio));
    // Under Wine without a window manager, hiding a framed lens waits up to 2 s for one.
    const double mfs = Median(fullScreen), mw = Median(windowed);
    std::printf(
        "full-screen change in mode 0 until the lens is shown again: median %.1f ms into full screen, %.1f ms back "
        "(%zu runs each), of which the delayed show %.0f ms (%.0f %%, %.0f %%)\n",
        mfs, mw, windowed.size(), kFullScreenDelayMs, mfs > 0 ? 100.0 * kFullScreenDelayMs / mfs : 0.0,
        mw > 0 ? 100.0 * kFullScreenDelayMs / mw : 0.0);
    std::printf(
        "second start until it has ended: median %.1f ms when it shows the lens, %.1f ms when it hides it (%d runs "
        "each)\n",
        Median(second), Median(secondHiding), runs);
    std::printf("pointer move until the lens follows: median %.1f ms over %d moves\n", mf, runs);
    return 0;
}
