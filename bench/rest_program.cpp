// The real program at rest, for bench/rest.py to measure from outside. For following off and then
// on, it starts Optivane.exe on a settings file of its own in a temporary folder, with the pointer
// still, waits until the lens is shown and its start-up caption is over (the touch bar hidden
// again), and announces a stretch in mode 0; then it chooses mode 1 and mode 2 as the context menu
// does and announces a stretch in each. Each stretch names the process to measure: the program.
// Usage: bench_rest_program SECONDS
#include <cstdio>
#include <cwchar>
#include <string>

#include "driver.h"
#include "resources/resource.h"

using namespace e2e;

namespace {

constexpr wchar_t kProgramProcess[] = L"Optivane.exe";

void Settle(double seconds) { Sleep(static_cast<DWORD>(seconds * 1000)); }

// As bench/rest_phase.h, without a message loop: this process has no window.
void Stretch(const char* name, double seconds) {
    Settle(1.0);
    std::printf("begin %s %ls\n", name, kProgramProcess);
    std::fflush(stdout);
    Settle(seconds);
    std::printf("end %s\n", name);
    std::fflush(stdout);
    Settle(0.5);
}

bool RunProgram(int follow, double seconds) {
    const std::wstring folder = MakeTempFolder(L"bench-rest");
    const std::wstring ini = folder + L"\\rest.ini";
    const std::string text = "[Program]\r\nzoom_mode=0\r\nfollow=" + std::to_string(follow) + "\r\n";
    if (!WriteFileBytes(ini, text)) return false;
    MovePointer(640, 400);
    Process program;
    if (!program.Start(ProgramPath(), L"\"ini_path=" + ini + L"\"")) return false;
    HWND lens = nullptr, main = nullptr, bar = nullptr;
    const bool shown = WaitFor(
        [&] {
            lens = FindWindowOf(L"RealTimeMagnifier1", program.Id());
            return lens && IsVisible(lens);
        },
        20s);
    main = FindWindowOf(L"Optivane", program.Id());
    bar = FindWindowOf(L"TheTouchHelper-Class", program.Id());
    if (!shown || !main || !bar) return false;
    // The start-up zoom caption shows the bar for 6 s; the stretch begins once it is hidden again.
    WaitFor([&] { return IsVisible(bar); }, 5s);
    WaitFor([&] { return !IsVisible(bar); }, 20s);
    const char* names[2][3] = {{"program0", "program1", "program2"},
                               {"program0follow", "program1follow", "program2follow"}};
    const unsigned commands[3] = {ID_SET_MODE1, ID_SET_MODE2, ID_SET_MODE3};
    for (int mode = 0; mode < 3; ++mode) {
        if (mode > 0) PostMessageW(main, WM_COMMAND, commands[mode], 0);
        Stretch(names[follow][mode], seconds);
    }
    PostMessageW(main, WM_COMMAND, IDM_EXIT, 0);
    const bool ended = program.WaitExit(10s) != -1;
    RemoveTree(folder);
    return ended;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const double seconds = argc > 1 ? _wtof(argv[1]) : 4.0;
    bool ok = true;
    for (int follow = 0; follow < 2; ++follow) ok = RunProgram(follow, seconds) && ok;
    return ok ? 0 : 1;
}
