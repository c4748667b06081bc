// Lens tracking: where the lens goes at each refresh, its size and its zoom.
#include "magnifier/lens.h"
#include "magnifier/touch_helper.h"
#include "platform/magnification.h"
#include "platform/wine.h"

namespace {

RECT ToRect(const LensRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool CtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

void CRevEzid::Tick(int force) {
    TrackingState& t = m_tracking;
    POINT reference{};
    const POINT* given = nullptr;
    if (CtrlDown()) {
        t.ctrlState = 1;
        SetZoomCaption();
        reference = t.savedPointer;
        given = &reference;
    } else {
        if (t.ctrlState == 1) g_lensCaption[0] = 0;
        g_zoomCommandTarget = m_hwnd;
        t.ctrlState = 0;
        POINT p = t.savedPointer;
        const bool read = GetCursorPos(&p) != FALSE;
        if (!m_fullScreen && g_touchHelper.IsOverBar(p)) {
            reference = t.savedPointer;
            given = &reference;
        } else {
            t.savedPointer = p;
            reference = p;
            // The geometry follows the pointer as just read: a second read would return the same
            // point, and under Wine each read of a resting pointer asks the X server.
            if (read) {
                t.cursor = p;
                given = &reference;
            }
        }
    }
    ComputeGeometry(m_lensRect, m_source, given);

    if (m_mode != 0 && !m_magActive) {
        if (ScreenCopyShowsLayeredWindows())
            CaptureAroundLens();
        else
            CaptureScreen(&m_source);
    }

    if (m_mode == 0 && !force && static_cast<double>(m_zoom) == t.lastZoom && reference.x == t.lastPoint.x &&
        reference.y == t.lastPoint.y && m_width == t.lastSize.cx && m_height == t.lastSize.cy) {
        RaiseIfCovered();
        SyncTouchBar();
        return;
    }
    t.lastSize = SIZE{m_width, m_height};
    t.lastPoint = reference;
    t.lastZoom = m_zoom;

    if (m_mode == 0 && g_crossCursor) SetCursor(m_cursor);
    GetClientRect(m_hwnd, &m_controlRect);
    if (m_magActive && m_mode != 0) {
        if (Magnification().setWindowSource) Magnification().setWindowSource(m_magControl, m_source);
        PlaceControlOnWindow();
        InvalidateRect(m_magControl, nullptr, TRUE);
    }
    // A move to where the window already is changes nothing, and costs a trip to the window
    // server (under Wine more than the whole rest of the refresh).
    RECT window{};
    if (!GetWindowRect(m_hwnd, &window) || !EqualRect(&window, &m_lensRect)) {
        SetWindowPos(m_hwnd, nullptr, m_lensRect.left, m_lensRect.top, m_lensRect.right - m_lensRect.left,
                     m_lensRect.bottom - m_lensRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RaiseIfCovered();
    SyncTouchBar();
}

// Puts the lens on top of its band when a shown window is above it. Hidden windows above it
// cover nothing, and the next refresh sees one as soon as it is shown.
void CRevEzid::RaiseIfCovered() {
    constexpr int kMostLooked = 64;  // past that many windows above, raise without looking further
    HWND above = m_hwnd;
    for (int i = 0; i <= kMostLooked; ++i) {
        above = GetWindow(above, GW_HWNDPREV);
        if (!above) return;
        if (i < kMostLooked && !IsWindowVisible(above)) continue;
        if (above == g_touchHelper.Window()) continue;  // the bar belongs above the lens
        SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return;
    }
}

int CRevEzid::ComputeGeometry(RECT& lensOut, RECT& sourceOut, const POINT* point) {
    POINT p{};
    if (point) {
        p = *point;
    } else {
        p = m_tracking.cursor;
        if (GetCursorPos(&p)) m_tracking.cursor = p;
    }
    LensLayout layout;
    layout.fullScreen = m_fullScreen;
    layout.cx = m_cx;
    layout.cy = m_cy;
    layout.screenW = m_screenW;
    layout.screenH = m_screenH;
    layout.originX = m_originX;
    layout.originY = m_originY;
    layout.zoom = m_zoom;
    if (m_fullScreen) GetFrameOffsets(layout.frameLeft, layout.frameTop);
    const LensPlacement placement = ComputeLensPlacement(layout, LensPoint{p.x, p.y});
    m_width = placement.width;
    m_height = placement.height;
    lensOut = ToRect(placement.lens);
    sourceOut = ToRect(placement.source);
    return 1;
}

void CRevEzid::GetFrameOffsets(int& left, int& top) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const RECT outer = OuterRectInClient();
    left = client.left - outer.left;
    top = client.top - outer.top;
}

void CRevEzid::SetSize(SIZE size, int ctrl, int dx, int dy) {
    if (ctrl) {
        RECT r{};
        GetWindowRect(m_hwnd, &r);
        MoveWindow(m_hwnd, r.left + dx, r.top - dy, r.right - r.left, r.bottom - r.top, TRUE);
        return;
    }
    const LensSize limited = LimitLensSize(size.cx, size.cy, m_screenW, m_screenH);
    m_cx = limited.cx;
    m_cy = limited.cy;
    if (!m_fullScreen) {
        m_width = m_cx;
        m_height = m_cy;
    }
    SaveSettings();
}

void CRevEzid::ToggleFullScreen() {
    m_fullScreen = !m_fullScreen;
    SaveSettings();
    ApplyFrameStyle();
    Hide();
    SetSize(SIZE{m_cx, m_cy}, 0, 0, 0);
    if (m_mode != 0)
        Show();
    else
        SetTimer(m_hwnd, kDelayedShowTimer, 30, nullptr);
}

void CRevEzid::ApplyZoom() {
    if (m_magActive && m_magControl) {
        ApplyTransform();
    } else {
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    SetZoomCaption();
    SaveSettings();
}

void CRevEzid::StepZoom(int direction) {
    m_zoom = SteppedZoom(m_zoom, direction);
    ApplyZoom();
}

// The wheel and the scroll messages go through ApplyZoom like every other zoom change, so that the
// Magnification control never keeps the old scale while the source follows the new one.
void CRevEzid::ApplyZoomInput(ZoomInput input) {
    const ZoomChange change = ZoomAfterInput(m_zoom, input);
    if (!change.handled) return;
    m_zoom = change.zoom;
    ApplyZoom();
}

LRESULT CRevEzid::OnWheel(short delta) {
    ZoomInput input{};
    if (WheelZoomInput(delta, input)) ApplyZoomInput(input);
    return 0;
}

LRESULT CRevEzid::OnScroll(int code) {
    ZoomInput input{};
    if (ScrollZoomInput(code, input)) ApplyZoomInput(input);
    return 0;
}
