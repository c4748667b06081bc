// The touch bar: its picture, drawn with GDI+ (through platform/), and its layered window above the lens.
#include "magnifier/touch_bar_win.h"

#include <cstdint>
#include <cwchar>
#include <iterator>

#include "magnifier/touch_bar.h"
#include "platform/dpi.h"
#include "platform/gdiplus_library.h"
#include "platform/gdiplus_process.h"
#include "platform/layered_window.h"
#include "platform/touch_input.h"
#include "resources/resource.h"

CTouchHelper g_touchHelper;

namespace {

constexpr std::uint32_t kBackground = 0xFF024242;
constexpr std::uint32_t kButton = 0xFF028080;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// At 96 DPI; scaled with the bar (FontPoints).
constexpr float kCaptionPoints = 16.0f;
constexpr float kButtonPoints = 24.0f;

// The colour copy's swatch at 96 DPI: a square of 20 pixels, 8 pixels left of its caption.
constexpr int kSwatchSide = 20;
constexpr int kSwatchGap = 8;

// A colour 0x00BBGGRR as an opaque 0xAARRGGBB.
std::uint32_t SwatchArgb(COLORREF colour) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// A bottom-up 32-bit bitmap whose pixels start fully transparent.
HBITMAP CreateBarSurface(HDC screen, SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(screen, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// A font size of 96 DPI in points for a drawing of drawingDpi, so that its pixels are as many as at
// the bar's DPI: GDI+ turns points into pixels at the DPI of the device context, which is the
// system's, not that of the lens's monitor. The same DPIs leave the size as it is.
float FontPoints(float points, int barDpi, float drawingDpi) {
    if (drawingDpi <= 0.0f || static_cast<float>(barDpi) == drawingDpi) return points;
    return points * static_cast<float>(barDpi) / drawingDpi;
}

// One button: its fill, its sign in white and its rectangle.
RECT DrawButton(GdiPlusDrawing& drawing, int left, int top, const TouchBarMetrics& metrics, float points,
                const wchar_t* sign) {
    drawing.FillRectangle(kButton, left, top, metrics.buttonWidth, metrics.barHeight);
    drawing.DrawCentredText(sign, points, kWhite, left, top, metrics.buttonWidth, metrics.barHeight);
    return RECT{left, top, left + metrics.buttonWidth, top + metrics.barHeight};
}

}  // namespace

void CTouchHelper::SetCaption(const wchar_t* text) {
    lstrcpynW(m_caption, text, static_cast<int>(std::size(m_caption)));
}

void CTouchHelper::SetSwatch(COLORREF colour) {
    if (colour == m_swatch) return;
    m_swatch = colour;
    m_swatchChanged = true;
}

int CTouchHelper::RenderBar() {
    WindowDc screen(nullptr);
    if (!screen.get()) return 1;
    UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    if (!memory) return 1;
    UniqueBitmap bitmap(CreateBarSurface(screen.get(), m_size));
    {
        SelectedObject selected(memory.get(), bitmap.get());
        // Without GDI+ the bar stays an empty, transparent picture.
        const int top = m_barTop;
        const TouchBarMetrics metrics = TouchBarMetricsForDpi(m_dpi);
        const int height = metrics.barHeight;
        if (GdiPlusStartedForProcess()) {
            const int width = m_size.cx;
            GdiPlusDrawing drawing(memory.get());
            const float drawingDpi = drawing.DpiY();
            // The caption across the whole width first, the buttons over its ends: a long caption
            // ends under the buttons.
            drawing.FillRectangle(kBackground, 0, top, width, height);
            m_barArea = RECT{0, top, width, top + height};
            const float captionPoints = FontPoints(kCaptionPoints, m_dpi, drawingDpi);
            const int textWidth = m_swatch == CLR_INVALID ? 0 : drawing.TextWidth(m_caption, captionPoints);
            if (textWidth <= 0) {
                drawing.DrawCentredText(m_caption, captionPoints, kWhite, 0, top, width, height);
            } else {
                // The swatch, a gap and the caption, centred together; the swatch framed in white,
                // so that a colour as dark as the bar still shows.
                const int side = ScaleForDpi(kSwatchSide, m_dpi);
                const int gap = ScaleForDpi(kSwatchGap, m_dpi);
                const int frame = ScaleForDpi(1, m_dpi);
                const int left = (width - (side + gap + textWidth)) / 2;
                const int swatchTop = top + (height - side) / 2;
                drawing.FillRectangle(kWhite, left - frame, swatchTop - frame, side + 2 * frame, side + 2 * frame);
                drawing.FillRectangle(SwatchArgb(m_swatch), left, swatchTop, side, side);
                // Centred in a box a gap wider on each side than the text, so that it never wraps.
                drawing.DrawCentredText(m_caption, captionPoints, kWhite, left + side, top, textWidth + 2 * gap,
                                        height);
            }
            const float buttonPoints = FontPoints(kButtonPoints, m_dpi, drawingDpi);
            m_minusButton = DrawButton(drawing, 0, top, metrics, buttonPoints, L"-");
            m_plusButton = DrawButton(drawing, width - metrics.buttonWidth, top, metrics, buttonPoints, L"+");
        } else {
            m_barArea = RECT{0, top, m_size.cx, top + height};
            m_minusButton = RECT{0, top, metrics.buttonWidth, top + height};
            m_plusButton = RECT{m_size.cx - metrics.buttonWidth, top, m_size.cx, top + height};
        }
    }
    m_barBitmap = std::move(bitmap);
    return 1;
}

int CTouchHelper::Present() {
    RenderBar();
    m_layerBitmap.reset();
    WindowDc screen(nullptr);
    if (!screen.get()) return 1;
    const int saved = SaveDC(screen.get());
    {
        UniqueMemoryDc layer(CreateCompatibleDC(screen.get()));
        if (layer) {
            UniqueMemoryDc bar(CreateCompatibleDC(layer.get()));
            if (bar) {
                m_layerBitmap.reset(CreateBarSurface(screen.get(), m_size));
                SelectedObject layerSelected(layer.get(), m_layerBitmap.get());
                SelectedObject barSelected(bar.get(), m_barBitmap.get());
                BitBlt(layer.get(), 0, 0, m_size.cx, m_size.cy, bar.get(), 0, 0, SRCCOPY);
                BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(m_opacity * 255.0 / 100.0), AC_SRC_ALPHA};
                POINT source{0, 0};
                UpdateLayered(m_window, screen.get(), &m_position, &m_size, layer.get(), &source, 0, &blend, ULW_ALPHA);
            }
        }
    }
    RestoreDC(screen.get(), saved);
    return 1;
}

void CTouchHelper::CreateBarWindow(int width, int height, int show) {
    if (m_window) return;
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kTouchBarClass;
    RegisterClassExW(&wc);  // a second registration fails and the first one serves

    m_size = SIZE{width, height};
    m_position = POINT{10, 10};
    m_window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, kTouchBarClass, L"", WS_POPUP, m_position.x,
                               m_position.y, width, height, nullptr, nullptr, module, this);
    if (!m_window) return;
    RegisterForTouch(m_window, 0);
    // A hidden bar's picture is seen by nobody: the first one is drawn when the bar first shows,
    // with its first caption (see Place), so that drawing it does not hold up the start. Shown at
    // once, it is drawn now.
    if (show) {
        Present();
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    }
}

LRESULT CALLBACK CTouchHelper::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* helper = reinterpret_cast<CTouchHelper*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (helper) {
        if (const Answer answer = helper->OnBarMessage(message)) return *answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Answer CTouchHelper::OnBarMessage(UINT message) {
    // Screens, work areas or scaling that change: the next placement asks for the work area again.
    if (message == WM_DISPLAYCHANGE || message == WM_SETTINGCHANGE || message == WM_DPICHANGED) m_workKnown = false;
    // A press on the bar leaves the keyboard with the lens, whose keys go on working.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message != WM_LBUTTONDOWN) return std::nullopt;
    // Where the pointer is now, not where the message says: a touch turned into a press may carry
    // other coordinates.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_window, &p);
    if (PtInRect(&m_minusButton, p)) SendMessageW(m_zoomTarget, WM_COMMAND, MAKEWPARAM(ID_LENS_ZOOM_OUT, 0), 0);
    if (PtInRect(&m_plusButton, p)) SendMessageW(m_zoomTarget, WM_COMMAND, MAKEWPARAM(ID_LENS_ZOOM_IN, 0), 0);
    return 1;  // every press on the bar is its own, also one between the buttons
}

int CTouchHelper::IsOverBar(POINT screenPoint) const {
    if (!m_window || !IsWindowVisible(m_window)) return 0;
    POINT p = screenPoint;
    ScreenToClient(m_window, &p);
    return PtInRect(&m_barArea, p) ? 1 : 0;
}

void CTouchHelper::Place(RECT lensRect, int fullScreen, POINT pointer, int captionChanged) {
    // The work area of one monitor: the bar stays where it can be reached. A lens in a window has
    // its monitor; a full-screen lens may cover several, and the bar goes to the pointer's, where
    // the user looks and a finger is. The work area is asked for again only when the lens has moved,
    // the pointer has left that monitor (full screen), or the screens or their work areas have
    // changed (see OnBarMessage): at rest it is the same at every refresh, and each question goes to
    // the window server. The pointer is the one the lens's refresh has just read.
    const bool pointerAway = fullScreen && !PtInRect(&m_workMonitor, pointer);
    if (!m_workKnown || !EqualRect(&lensRect, &m_workLens) || pointerAway) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        m_work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        m_workMonitor = m_work;
        const HMONITOR chosen = fullScreen ? MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST)
                                           : MonitorFromRect(&lensRect, MONITOR_DEFAULTTONEAREST);
        if (GetMonitorInfoW(chosen, &monitor)) {
            m_work = monitor.rcWork;
            m_workMonitor = monitor.rcMonitor;
        }
        m_workLens = lensRect;
        m_workKnown = true;
    }
    // The sizes for the DPI of the lens's monitor, asked for at each placement: Windows changes it
    // when the lens moves to another monitor or that monitor's scaling changes, and the question
    // stays in the process.
    const int dpi = WindowDpi(m_zoomTarget ? m_zoomTarget : m_window);
    const TouchBarMetrics metrics = TouchBarMetricsForDpi(dpi);
    const LensRect work{m_work.left, m_work.top, m_work.right, m_work.bottom};
    const TouchBarPlacement placement = PlaceTouchBar(
        LensRect{lensRect.left, lensRect.top, lensRect.right, lensRect.bottom}, fullScreen != 0, work, metrics);
    RECT r = lensRect;
    if (!fullScreen) {
        r.top -= metrics.aboveLens;
        r.bottom += metrics.aboveLens;
    }
    // As wide as the bar's window: no wider than the monitor's work area.
    const SIZE size{placement.window.Width(), r.bottom - r.top};
    if (size.cx != m_size.cx || size.cy != m_size.cy || placement.barTop != m_barTop || dpi != m_dpi ||
        captionChanged) {
        m_size = size;
        m_barTop = placement.barTop;
        m_dpi = dpi;
        Present();
    }
    // A move to where the window already is would only cost a trip to the window server.
    const LensRect& w = placement.window;
    RECT now{};
    const RECT want{w.left, w.top, w.right, w.bottom};
    if (!GetWindowRect(m_window, &now) || !EqualRect(&now, &want))
        MoveWindow(m_window, w.left, w.top, w.Width(), w.Height(), FALSE);
}

void CTouchHelper::SyncFromLens(const wchar_t* lensCaption, const RECT& lensRect, int fullScreen, POINT pointer,
                                bool onTop) {
    if (!m_window) return;
    const bool empty = lensCaption[0] == 0;
    const bool changed = std::wcsncmp(lensCaption, m_caption, std::size(m_caption) - 1) != 0;
    // A new swatch is drawn with the caption, even beside the same text.
    const bool redraw = changed || m_swatchChanged;
    m_swatchChanged = false;
    SetCaption(lensCaption);
    // The bar's window text is its caption too, for whatever reads windows rather than pixels
    // (a screen reader names a window by its text).
    if (changed) SetWindowTextW(m_window, m_caption);
    // A bar that is hidden and stays hidden has nothing to keep up: its place in the z-order only
    // counts once it shows, and the show below sets it top-most first.
    if (empty && !IsWindowVisible(m_window)) return;
    if (!empty) Place(lensRect, fullScreen, pointer, redraw ? 1 : 0);
    // Shown and on top already: a move leaves its place in the z-order as it is.
    if (!empty && onTop && IsWindowVisible(m_window)) return;
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Shown without activation: the lens keeps the keyboard.
    ShowWindow(m_window, empty ? SW_HIDE : SW_SHOWNOACTIVATE);
}

void CTouchHelper::Hide() {
    if (m_window) ShowWindow(m_window, SW_HIDE);
}
