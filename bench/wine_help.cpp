// Time of one help-screen paint at 1920 × 1080 (1080 row fills and the text twice), into a bitmap
// of that size, under Wine. Prints the median of a run of paints; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/help_win.h"
#include "driver.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"

int wmain() {
    const std::wstring exe = e2e::ProgramPath();
    if (exe.empty() || !LoadLanguageArchiveFrom(exe.c_str())) {
        std::printf("no language archive (OPTIVANE_EXE)\n");
        return 1;
    }
    g_currentLanguage = 1;
    RECT frame{0, 0, 1920, 1080};
    AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
    HWND window = CreateWindowExW(0, L"STATIC", L"help", WS_POPUP, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1920, 1080);
    HGDIOBJ old = SelectObject(dc, bitmap);

    for (int i = 0; i < 3; ++i) PaintHelp(dc, window);  // fonts and caches settle
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        const auto start = std::chrono::steady_clock::now();
        PaintHelp(dc, window);
        GdiFlush();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-48s %.2f ms median (%.2f to %.2f ms, %zu paints)\n", "PaintHelp at 1920 x 1080",
                times[times.size() / 2], times.front(), times.back(), times.size());

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyWindow(window);
    return 0;
}
