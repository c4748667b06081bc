// Time the program's keyboard hook procedure spends on one key event, measured around the real
// procedure inside a low-level hook of this process, over injected events. Prints figures only.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "keyboard/hook_win.h"
#include "keyboard/hotkey.h"
#include "platform/win.h"

namespace {

constexpr int kEvents = 10000;

LARGE_INTEGER g_frequency;
std::vector<double> g_hookMicros;  // written on the hook's thread only
std::atomic<int> g_seen{0};

LRESULT CALLBACK TimedHook(int code, WPARAM message, LPARAM event) noexcept {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    LRESULT result = KeyboardHookProc(code, message, event);
    QueryPerformanceCounter(&end);
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
    if (code == HC_ACTION && info->dwExtraInfo == 0) {
        g_hookMicros.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                               static_cast<double>(g_frequency.QuadPart));
        g_seen.fetch_add(1, std::memory_order_release);
    }
    return result;
}

void Send(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

struct Run {
    const char* name;
    WORD key;
    std::vector<double> roundTrip;  // from SendInput until the hook has seen the event
};

// Injects the events from another thread, one at a time, while the hook's thread runs its loop.
void Inject(DWORD hookThread, Run* runs, int runCount) {
    for (int r = 0; r < runCount; ++r) {
        for (int i = 0; i < kEvents; ++i) {
            const int before = g_seen.load(std::memory_order_acquire);
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            QueryPerformanceCounter(&start);
            Send(runs[r].key, (i & 1) ? KEYEVENTF_KEYUP : 0);
            DWORD deadline = GetTickCount() + 5000;
            while (g_seen.load(std::memory_order_acquire) == before && GetTickCount() < deadline)
                std::this_thread::yield();
            QueryPerformanceCounter(&end);
            runs[r].roundTrip.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                                        static_cast<double>(g_frequency.QuadPart));
        }
    }
    PostThreadMessageW(hookThread, WM_QUIT, 0, 0);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main() {
    QueryPerformanceFrequency(&g_frequency);
    HWND target = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ApplyStoredHotkey(kDefaultHotkeyText, target, g_hotkey);
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, TimedHook, GetModuleHandleW(nullptr), 0);
    if (!hook) {
        std::printf("could not install the hook\n");
        return 1;
    }
    g_hookMicros.reserve(2 * kEvents);

    // An ordinary key is decided from its code alone; the hotkey's own key without its modifiers
    // also needs the key states read before it is passed on.
    Run runs[] = {{"ordinary key (F13)", VK_F13, {}}, {"hotkey's key alone (Esc)", VK_ESCAPE, {}}};
    std::thread injector(Inject, GetCurrentThreadId(), runs, 2);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    injector.join();
    UnhookWindowsHookEx(hook);

    size_t offset = 0;
    for (Run& run : runs) {
        const size_t count = std::min<size_t>(kEvents, g_hookMicros.size() - offset);
        std::vector<double> inHook(g_hookMicros.begin() + static_cast<long>(offset),
                                   g_hookMicros.begin() + static_cast<long>(offset + count));
        offset += count;
        std::printf(
            "keyboard hook, %s: %zu events, time in the hook procedure median %.2f us, p99 %.2f us; "
            "injection to hook median %.1f us\n",
            run.name, count, Percentile(inHook, 0.5), Percentile(inHook, 0.99), Percentile(run.roundTrip, 0.5));
    }
    return 0;
}
