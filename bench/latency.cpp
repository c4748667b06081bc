// Pointer move until the lens has moved on the screen, against a running lens: isolated moves
// (the pointer at rest before each) and moves in a stream of one every 8 ms, as a mouse reports.
// Prints the median and the 95th percentile of each, in milliseconds.
// Usage: bench_latency COUNT
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

double NowMs() {
    LARGE_INTEGER freq, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / freq.QuadPart;
}

int CentreX(HWND lens) {
    const RECT r = WindowRect(lens);
    return (r.left + r.right) / 2;
}

double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int count = argc > 1 ? _wtoi(argv[1]) : 100;
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", 0, 20s);
    if (!lens) return 1;
    const int y = 400;
    std::vector<double> isolated, stream;
    // Isolated moves, 40 to 70 ms apart, along a line.
    int x = 500;
    MovePointer(x, y);
    Sleep(100);
    for (int i = 0; i < count; ++i) {
        x = 500 + (i % 2 ? 7 : 0) + (i % 40);
        const double t0 = NowMs();
        MovePointer(x, y);
        while (CentreX(lens) != x && NowMs() - t0 < 2000) SwitchToThread();
        isolated.push_back(NowMs() - t0);
        Sleep(40 + (i * 7) % 31);
    }
    // A stream: a move every 8 ms, to the right; each move's latency is until the lens's centre has
    // reached it (a later picture counts for every move before it).
    x = 400;
    MovePointer(x, y);
    Sleep(200);
    std::vector<std::pair<int, double>> waiting;  // (x, time of the move)
    double next = NowMs();
    int moves = 0;
    const double end = NowMs() + 8.0 * count + 500;
    while (NowMs() < end) {
        const double now = NowMs();
        if (moves < count && now >= next) {
            x += 2;
            MovePointer(x, y);
            waiting.emplace_back(x, now);
            ++moves;
            next += 8.0;
        }
        const int centre = CentreX(lens);
        while (!waiting.empty() && centre >= waiting.front().first) {
            stream.push_back(NowMs() - waiting.front().second);
            waiting.erase(waiting.begin());
        }
        if (moves == count && waiting.empty()) break;
        SwitchToThread();
    }
    std::printf("isolated %zu %.2f %.2f\n", isolated.size(), Percentile(isolated, 0.5), Percentile(isolated, 0.95));
    std::printf("stream %zu %.2f %.2f\n", stream.size(), Percentile(stream, 0.5), Percentile(stream, 0.95));
    return 0;
}
