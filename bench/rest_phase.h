#pragma once

// One measured stretch of a program at rest: it settles, says "begin NAME" on its standard output,
// goes on as it is for the given time, says "end NAME" and goes on a little longer, so that the
// reader's delay in taking its figures falls on the same state. The reader takes the figures of the
// process from outside (bench/rest.py): under Wine a process's own count of its CPU time comes in
// 10 ms steps, too coarse for a share of well under one percent.
#include <cstdio>

#include "platform/win.h"

inline void RunMessagesFor(double seconds) {
    const UINT_PTR end = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == end) break;
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, end);
}

inline void RunRestPhase(const char* name, double seconds) {
    RunMessagesFor(1.0);
    std::printf("begin %s\n", name);
    std::fflush(stdout);
    RunMessagesFor(seconds);
    std::printf("end %s\n", name);
    std::fflush(stdout);
    RunMessagesFor(0.5);
}
