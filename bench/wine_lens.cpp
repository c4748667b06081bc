// CPU time of the lens refresh under Wine: the program's own CPU time (GetProcessTimes) over a few
// seconds with the lens shown and the pointer at rest, per refresh and as a share of one core.
#include <cstdio>
#include <string>

#include "driver.h"

using namespace e2e;

namespace {

double CpuMs(HANDLE process) {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

void Settle(HWND window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
}

// Measures `seconds` of the running program; prints CPU per 20 ms refresh and the core share.
void Measure(const char* what, HANDLE process, double seconds) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    double c0 = CpuMs(process);
    QueryPerformanceCounter(&t0);
    WaitFor([] { return false; }, Millis(static_cast<int>(seconds * 1000)), 50ms);
    QueryPerformanceCounter(&t1);
    double cpu = CpuMs(process) - c0;
    double wall = (t1.QuadPart - t0.QuadPart) * 1000.0 / freq.QuadPart;
    // The refresh timer restarts after each refresh: period = 20 ms + the refresh's own time.
    double perRefresh = wall > cpu ? 20.0 * cpu / (wall - cpu) : cpu;
    std::printf("%-44s cpu %.1f ms in %.0f ms: %.2f ms per refresh (estimated), %.1f %% of a core\n", what, cpu,
                wall, perRefresh, 100.0 * cpu / wall);
}

}  // namespace

int wmain() {
    std::wstring folder = MakeTempFolder(L"benchlens");
    std::wstring args = L"-bg \"ini_path=" + folder + L"\\bench.ini\"";
    PatternWindow pattern(RECT{0, 0, 1280, 800});
    MovePointer(640, 400);
    struct Run {
        const char* what;
        unsigned mode;
        bool fullScreen;
    } runs[] = {
        {"mode 1, GDI path, 600 x 150, zoom 2:", 32780, false},
        {"mode 1, GDI path, full screen, zoom 2:", 32780, true},
        {"mode 0, pointer at rest:", 32779, false},
    };
    for (const Run& run : runs) {
        Process app;
        if (!app.Start(ProgramPath(), args)) return 1;
        HWND main = WaitForWindow(L"Optivane", app.Id(), 20s);
        HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 20s);
        if (!main || !lens) return 1;
        PostMessageW(main, WM_COMMAND, run.mode, 0);
        PostMessageW(main, WM_COMMAND, run.fullScreen ? 32791 : 32773, 0);
        WaitFor([&] { return IsVisible(lens); }, 10s);
        Settle(main);
        Measure(run.what, app.Handle(), 1.0);  // warm-up
        Measure(run.what, app.Handle(), 4.0);
        PostMessageW(main, WM_COMMAND, 105, 0);
        app.WaitExit(10s);
    }
    RemoveTree(folder);
    return 0;
}
