// The floor for a lens that follows a moving pointer: one top-most window that, every 20 ms, goes
// to the pointer and stretches the screen area around it into itself (StretchBlt straight from the
// screen), the least a magnifier does for each picture. With a width of 0 the window covers the
// primary screen and the stretched area follows the pointer, as a full-screen lens does.
// Usage: bench_moving_floor WIDTH HEIGHT ZOOM SECONDS
#include <cwchar>

#include "platform/win.h"

namespace {

int g_width = 600, g_height = 150;
double g_zoom = 2.0;
bool g_fullScreen = false;

void Refresh(HWND window) {
    POINT p{};
    GetCursorPos(&p);
    const int sw = static_cast<int>(g_width / g_zoom), sh = static_cast<int>(g_height / g_zoom);
    int sx = p.x - sw / 2, sy = p.y - sh / 2;
    if (g_fullScreen) {
        // The area slides with the pointer so that the screen's edges can be reached.
        sx = static_cast<int>(p.x - p.x / g_zoom);
        sy = static_cast<int>(p.y - p.y / g_zoom);
    } else {
        SetWindowPos(window, nullptr, p.x - g_width / 2, p.y - g_height / 2, g_width, g_height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HDC screen = GetDC(nullptr);
    HDC dc = GetDC(window);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, g_width, g_height, screen, sx, sy, sw, sh, SRCCOPY);
    ReleaseDC(window, dc);
    ReleaseDC(nullptr, screen);
    ValidateRect(window, nullptr);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_TIMER && wParam == 1) {
        Refresh(window);
        return 0;
    }
    if (message == WM_TIMER && wParam == 2) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    g_width = _wtoi(argv[1]);
    g_height = _wtoi(argv[2]);
    g_zoom = _wtof(argv[3]);
    const double seconds = _wtof(argv[4]);
    if (g_width <= 0) {
        g_fullScreen = true;
        g_width = GetSystemMetrics(SM_CXSCREEN);
        g_height = GetSystemMetrics(SM_CYSCREEN);
    }
    if (g_zoom < 1.0) g_zoom = 1.0;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = L"OptivaneBenchMovingFloor";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0, g_width,
                                  g_height, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetTimer(window, 1, 20, nullptr);
    SetTimer(window, 2, static_cast<UINT>(seconds * 1000), nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(window);
    return 0;
}
