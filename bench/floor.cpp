// The Wine floor for start-up figures: a minimal program that registers a class, creates one
// hidden window and ends as soon as it exists.
#include "platform/win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"OptivaneBenchFloor";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 600,
                                  400, nullptr, nullptr, instance, nullptr);
    return window ? 0 : 1;
}
