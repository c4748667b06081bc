// What the lens's low-level mouse hook adds to a mouse event, over injected events. Prints
// figures only.
// 1. The time in the hook procedure: a timing hook of this process calls the real procedure, or
//    only CallNextHookEx as every hook does, in turns; the difference is the procedure's own work.
// 2. What a mouse move costs until the pointer has moved (the system moves it once every low-level
//    hook has let the event go): with no hook in place, and with the lens's hook installed as while
//    the lens is shown.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "magnifier/mouse_hook_win.h"
#include "platform/win.h"

namespace {

constexpr int kEvents = 10000;

LARGE_INTEGER g_frequency;
std::vector<double> g_hookMicros;  // written on the hook's thread only
std::atomic<int> g_seen{0};
std::atomic<bool> g_withProcedure{true};

double Micros(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(g_frequency.QuadPart);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

LRESULT CALLBACK TimedHook(int code, WPARAM message, LPARAM event) noexcept {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    const LRESULT result = g_withProcedure.load(std::memory_order_relaxed)
                               ? MouseHookProc(code, message, event)
                               : CallNextHookEx(nullptr, code, message, event);
    QueryPerformanceCounter(&end);
    if (code == HC_ACTION) {
        g_hookMicros.push_back(Micros(start, end));
        g_seen.fetch_add(1, std::memory_order_release);
    }
    return result;
}

void Send(bool wheel, int i) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    if (wheel) {
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        input.mi.mouseData = static_cast<DWORD>((i & 1) ? -WHEEL_DELTA : WHEEL_DELTA);
    } else {
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        // Two points 1 pixel apart on a 1280-pixel screen, in the 0..65535 coordinates.
        input.mi.dx = (i & 1) ? 32768 : 32768 + 52;
        input.mi.dy = 32768;
    }
    SendInput(1, &input, sizeof(input));
}

struct ProcedureRun {
    const char* name;
    bool withProcedure;
    bool wheel;
    size_t first = 0;
    size_t count = 0;
};

void InjectSeen(DWORD hookThread, ProcedureRun* runs, int runCount) {
    for (int r = 0; r < runCount; ++r) {
        g_withProcedure.store(runs[r].withProcedure, std::memory_order_relaxed);
        const int before = g_seen.load(std::memory_order_acquire);
        runs[r].first = static_cast<size_t>(before);
        for (int i = 0; i < kEvents; ++i) {
            const int seen = g_seen.load(std::memory_order_acquire);
            Send(runs[r].wheel, i);
            const DWORD deadline = GetTickCount() + 5000;
            while (g_seen.load(std::memory_order_acquire) == seen && GetTickCount() < deadline)
                std::this_thread::yield();
        }
        runs[r].count = static_cast<size_t>(g_seen.load(std::memory_order_acquire) - before);
    }
    PostThreadMessageW(hookThread, WM_QUIT, 0, 0);
}

struct MoveRun {
    const char* name;
    bool lensHook;
    std::vector<double> untilMoved;
};

// Each move from SendInput until GetCursorPos shows it.
void InjectMoves(DWORD hookThread, MoveRun* run) {
    for (int i = 0; i < kEvents; ++i) {
        POINT before{};
        GetCursorPos(&before);
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        Send(false, i);
        const DWORD deadline = GetTickCount() + 5000;
        POINT now = before;
        while (GetCursorPos(&now) && now.x == before.x && GetTickCount() < deadline) std::this_thread::yield();
        QueryPerformanceCounter(&end);
        run->untilMoved.push_back(Micros(start, end));
    }
    PostThreadMessageW(hookThread, WM_QUIT, 0, 0);
}

void RunLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

}  // namespace

int main() {
    QueryPerformanceFrequency(&g_frequency);
    HWND target = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    // 1. The procedure, in turns with CallNextHookEx alone, so that a busy machine weighs on both.
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, TimedHook, GetModuleHandleW(nullptr), 0);
    if (!hook) {
        std::printf("could not install the hook\n");
        return 1;
    }
    g_hookMicros.reserve(6 * kEvents);
    ProcedureRun runs[] = {
        {"move, CallNextHookEx alone", false, false},         {"move, the lens's procedure", true, false},
        {"plain wheel, CallNextHookEx alone", false, true},   {"plain wheel, the lens's procedure", true, true},
        {"move, CallNextHookEx alone (again)", false, false}, {"move, the lens's procedure (again)", true, false}};
    constexpr int kRuns = static_cast<int>(sizeof(runs) / sizeof(runs[0]));
    std::thread injector(InjectSeen, GetCurrentThreadId(), runs, kRuns);
    RunLoop();
    injector.join();
    UnhookWindowsHookEx(hook);
    for (const ProcedureRun& run : runs) {
        const size_t end = std::min(g_hookMicros.size(), run.first + run.count);
        std::vector<double> inHook(g_hookMicros.begin() + static_cast<long>(std::min(run.first, end)),
                                   g_hookMicros.begin() + static_cast<long>(end));
        std::printf("mouse hook per event, %s: %zu events, time in the hook median %.2f us, p99 %.2f us\n", run.name,
                    inHook.size(), Percentile(inHook, 0.5), Percentile(inHook, 0.99));
    }

    // 2. A move until the pointer has moved, without any hook and with the lens's, in turns.
    MoveRun moves[] = {{"no hook", false, {}},
                       {"the lens's hook installed", true, {}},
                       {"no hook (again)", false, {}},
                       {"the lens's hook installed (again)", true, {}}};
    for (MoveRun& run : moves) {
        if (run.lensHook) InstallMouseHook(target);
        std::thread mover(InjectMoves, GetCurrentThreadId(), &run);
        RunLoop();
        mover.join();
        RemoveMouseHook();
        std::printf("mouse hook per event, a move until the pointer has moved, %s: median %.1f us, p99 %.1f us\n",
                    run.name, Percentile(run.untilMoved, 0.5), Percentile(run.untilMoved, 0.99));
    }
    DestroyWindow(target);
    return 0;
}
