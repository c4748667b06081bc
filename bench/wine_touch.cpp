// The touch bar and the picture export under Wine, with the program's own lens in this process:
// the median time of one Present of a 600-pixel bar (drawing and layered update), and of one
// export up to the Save dialog (until the dialog window is created, and until it shows).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "driver.h"
#include "magnifier/lens.h"
#include "magnifier/touch_bar_win.h"
#include "platform/win.h"

// After the Windows headers, which it needs.
#include <commdlg.h>

using namespace e2e;

namespace {

double WallMs() {
    LARGE_INTEGER freq, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / freq.QuadPart;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// When the export's dialog window was created on this thread.
std::atomic<double> g_dialogCreated{0.0};

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && g_dialogCreated == 0.0) {
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if (create->lpcs->hwndParent == nullptr) g_dialogCreated = WallMs();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Waits for a dialog of the thread to show, cancels it, and returns when it showed.
double CancelWhenShown(DWORD thread) {
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            EnumThreadWindows(
                thread,
                [](HWND w, LPARAM out) -> BOOL {
                    wchar_t cls[16] = {};
                    GetClassNameW(w, cls, 16);
                    if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(w)) {
                        *reinterpret_cast<HWND*>(out) = w;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            return dialog != nullptr;
        },
        30s, 1ms);
    const double shown = WallMs();
    if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return shown;
}

// The export of a 600 x 150 lens up to the Save dialog, which is then cancelled, nine times.
void ExportRuns(const char* what) {
    std::printf("export of a 600 x 150 lens, %s:\n", what);
    HHOOK hook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    std::vector<double> toCreation, toShown;
    for (int i = 0; i < 9; ++i) {
        g_lens.Hide();
        g_lens.SetMode(0);
        g_lens.Show();
        g_lens.Tick(0);
        g_dialogCreated = 0.0;
        double shown = 0.0;
        // The dialog's own thread is the one that runs the export; a second one waits for it to show.
        const DWORD exportThread = GetCurrentThreadId();
        std::thread answer([&] { shown = CancelWhenShown(exportThread); });
        const double t0 = WallMs();
        g_lens.ExportLensPicture();
        answer.join();
        if (g_dialogCreated > 0.0) toCreation.push_back(g_dialogCreated - t0);
        toShown.push_back(shown - t0);
    }
    UnhookWindowsHookEx(hook);
    std::printf("%-52s %.1f ms (median of %zu)\n", "  until the dialog is created:", Median(toCreation),
                toCreation.size());
    std::printf("%-52s %.1f ms (median of %zu)\n", "  until the dialog shows:", Median(toShown), toShown.size());
}

}  // namespace

int wmain() {
    PatternWindow pattern(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    MovePointer(640, 400);
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!g_lens.Create(700, 300, 2.0f, owner)) return 1;

    // The bar of a 600 x 150 lens: 600 by 150 + 2 * 46 pixels, shown.
    g_touchHelper.SetCaption(L"2.0 X ");
    g_touchHelper.SetSize(SIZE{600, 242});
    ShowWindow(g_touchHelper.Window(), SW_SHOWNOACTIVATE);
    std::vector<double> present, render;
    for (int i = 0; i < 220; ++i) {
        double t0 = WallMs();
        g_touchHelper.Present();
        double t1 = WallMs();
        g_touchHelper.RenderBar();
        double t2 = WallMs();
        if (i >= 20) {  // first-use costs left out
            present.push_back(t1 - t0);
            render.push_back(t2 - t1);
        }
    }
    g_touchHelper.Hide();
    std::printf("%-52s %.3f ms (median of %zu)\n", "touch bar, 600 pixels: one Present:", Median(present),
                present.size());
    std::printf("%-52s %.3f ms (median of %zu)\n", "touch bar, 600 pixels: RenderBar alone:", Median(render),
                render.size());

    ExportRuns("with its sizing frame");
    // Under Wine without a window manager hiding a shown top-level window waits about 2 s for the X
    // server (the lens, and the bar with it): the same without the lens's frame, and the parts apart.
    g_lens.m_border = 0;
    g_lens.ApplyBorder();
    ExportRuns("without a frame");

    // What of that is the system's: the same Save dialog alone, and hiding the lens.
    std::vector<double> dialogAlone, hide;
    for (int i = 0; i < 9; ++i) {
        wchar_t name[260] = {};
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hInstance = GetModuleHandleW(nullptr);
        dialog.lpstrFilter = L"JPG (*.jpg)\0*.jpg\0";
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = name;
        dialog.nMaxFile = 260;
        double shown = 0.0;
        const DWORD thread = GetCurrentThreadId();
        std::thread answer([&] { shown = CancelWhenShown(thread); });
        const double t0 = WallMs();
        GetSaveFileNameW(&dialog);
        answer.join();
        dialogAlone.push_back(shown - t0);

        g_lens.Show();
        g_lens.Tick(0);
        const double h0 = WallMs();
        g_lens.Hide();
        hide.push_back(WallMs() - h0);
    }
    std::printf("%-52s %.1f ms (median of %zu)\n", "the same Save dialog alone, until it shows:", Median(dialogAlone),
                dialogAlone.size());
    std::printf("%-52s %.1f ms (median of %zu)\n", "hiding the lens without a frame:", Median(hide), hide.size());
    return 0;
}
