// A stand-in for the system's Magnification.dll, for tests: it registers the "Magnifier" class,
// records every call in a shared section and paints its source rectangle scaled by its transform.
// Its picture comes from a still copy of the screen taken whenever the source is set while the
// lens is hidden, so that it never shows the lens itself.
#include <dwmapi.h>

#include "mag_record.h"

namespace {

HMODULE g_module = nullptr;
// Stays open until the process ends, as no code here closes it or unmaps the view.
HANDLE g_section = nullptr;
// Null when the section could not be created or mapped; each use checks for that, so the picture
// and the return values work without a record.
MagRecord* g_record = nullptr;

// Zoom, source and still are shared by the whole module: the setters store them whichever control
// they are called for.
float g_zoom = 1.0f;
RECT g_source{};
HDC g_still = nullptr;
HBITMAP g_stillBitmap = nullptr;
// The bitmap the memory DC was created with. It is selected back before g_stillBitmap is deleted,
// since GDI does not delete a bitmap that is still selected into a DC.
HGDIOBJ g_stillPrevious = nullptr;
RECT g_screen{};

void TakeStill() {
    if (g_still) {
        SelectObject(g_still, g_stillPrevious);
        DeleteObject(g_stillBitmap);
        DeleteDC(g_still);
    }
    // The origin is negative when a monitor lies left of or above the primary one: left -1920 and
    // width 3840 give right 1920.
    g_screen = RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    g_screen.right = g_screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    g_screen.bottom = g_screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    HDC screen = GetDC(nullptr);
    g_still = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would lose the colours.
    g_stillBitmap = CreateCompatibleBitmap(screen, g_screen.right - g_screen.left, g_screen.bottom - g_screen.top);
    g_stillPrevious = SelectObject(g_still, g_stillBitmap);
    BitBlt(g_still, 0, 0, g_screen.right - g_screen.left, g_screen.bottom - g_screen.top, screen, g_screen.left,
           g_screen.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            if (g_record) {
                InterlockedIncrement(&g_record->controlsCreated);
                g_record->lastControlStyle = static_cast<DWORD>(create->style);
                g_record->lastControl = reinterpret_cast<ULONGLONG>(window);
                g_record->lastControlParent = reinterpret_cast<ULONGLONG>(create->hwndParent);
            }
            return 0;
        }
        // Claims the background as erased, so pixels beyond the scaled picture are not cleared.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (g_still) {
                const int w = g_source.right - g_source.left, h = g_source.bottom - g_source.top;
                // Drops or repeats pixels without blending, so each painted pixel keeps an exact
                // colour of the still, which LensPictureMismatch compares for equality.
                SetStretchBltMode(dc, COLORONCOLOR);
                // The size is truncated as in LensPictureMismatch: 133 pixels at zoom 1.5 give
                // 199. Source coordinates are made relative to the still: screen x 100 with
                // g_screen.left -1920 reads column 2020.
                StretchBlt(dc, 0, 0, static_cast<int>(w * g_zoom), static_cast<int>(h * g_zoom), g_still,
                           g_source.left - g_screen.left, g_source.top - g_screen.top, w, h, SRCCOPY);
            }
            EndPaint(window, &ps);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI MagInitialize() {
    WNDCLASSW wc{};
    // Lets other modules of the process create windows of this class without passing this module's
    // handle.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = g_module;
    wc.lpszClassName = L"Magnifier";
    RegisterClassW(&wc);  // a second registration fails harmlessly
    BOOL composition = FALSE;
    DwmIsCompositionEnabled(&composition);  // keeps dwmapi.dll loaded with this module
    if (g_record) InterlockedIncrement(&g_record->initializeCalls);
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI MagUninitialize() {
    if (g_record) InterlockedIncrement(&g_record->uninitializeCalls);
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI MagSetWindowTransform(HWND, float* matrix) {
    if (!matrix) return FALSE;
    // The first element scales both axes; the others are only recorded. Nothing is invalidated
    // here, so a new zoom shows at the next WM_PAINT.
    g_zoom = matrix[0];
    if (g_record) {
        for (int i = 0; i < 9; ++i) g_record->lastTransform[i] = matrix[i];
        InterlockedIncrement(&g_record->transformCalls);
    }
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI MagSetWindowSource(HWND control, RECT source) {
    g_source = source;
    HWND parent = GetParent(control);
    // The first call takes a still even when the parent is visible; later calls renew it only
    // while the parent is hidden, and never for a control without a parent.
    if (!g_still || (parent && !IsWindowVisible(parent))) TakeStill();
    if (g_record) {
        g_record->lastSource = source;
        // Counted after the rectangle is stored, so a reader that sees the new count finds the
        // matching data.
        InterlockedIncrement(&g_record->sourceCalls);
    }
    return TRUE;
}

// The effect is recorded but not applied: the painted picture keeps its colours.
__declspec(dllexport) BOOL WINAPI MagSetColorEffect(HWND control, float* matrix) {
    if (!matrix) return FALSE;
    if (g_record) {
        for (int i = 0; i < 25; ++i) g_record->lastColorEffect[i] = matrix[i];
        g_record->lastColorEffectControl = reinterpret_cast<ULONGLONG>(control);
        InterlockedIncrement(&g_record->colorEffectCalls);
    }
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI MagSetWindowFilterList(HWND control, DWORD mode, int count, HWND* windows) {
    if (g_record) {
        g_record->lastFilterControl = reinterpret_cast<ULONGLONG>(control);
        g_record->lastFilterMode = mode;
        g_record->lastFilterCount = count;
        // All bits set marks a call without a window list, distinct from a null handle or the zero
        // of a fresh section.
        g_record->lastFilterWindow = windows && count > 0 ? reinterpret_cast<ULONGLONG>(windows[0]) : ~0ull;
        InterlockedIncrement(&g_record->filterCalls);
    }
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        // Backed by the paging file and zero-filled when new. If the name already exists, this
        // opens that section with its contents, so counts continue from there.
        g_section =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(MagRecord), kMagRecordName);
        if (g_section)
            g_record = static_cast<MagRecord*>(MapViewOfFile(g_section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(MagRecord)));
    }
    return TRUE;
}

}  // extern "C"
