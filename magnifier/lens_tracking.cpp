// Lens tracking: where the lens goes at each refresh, its size and its zoom.
#include "base/window_messages.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "magnifier/touch_bar_win.h"
#include "platform/magnification.h"
#include "platform/shell_library.h"

namespace {

RECT ToRect(const LensRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
LensRect ToLensRect(const RECT& r) { return LensRect{r.left, r.top, r.right, r.bottom}; }

bool CtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Milliseconds on the performance counter: the tick count's steps are as long as a frame on Windows.
double FrameClockMs() {
    LARGE_INTEGER frequency{}, now{};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&now))
        return static_cast<double>(GetTickCount64());
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// A move of the pointer over the lens is taken up at once, so that the lens keeps up with it, unless
// a picture was drawn within the last frame: then the frame timer draws the next one at the frame's
// end, where the pointer is by then. However many moves the mouse reports, the lens draws at most
// one picture a frame, and the last one shows where the pointer ended. The refresh timer's own
// refreshes go the same way, so that together they stay within a frame. Tick itself is not paced:
// Show and the callers that need a picture at once call it directly.
void CRevEzid::PacedTick() {
    TrackingState& t = m_tracking;
    const double since = FrameClockMs() - t.lastPictureMs;
    if (m_picturesDrawn != 0 && since >= 0.0 && since < kFrameMs) {
        if (!t.frameWaiting) {
            t.frameWaiting = true;
            SetTimer(m_hwnd, kFrameTimer, static_cast<UINT>(kFrameMs - since) + 1, nullptr);
        }
        return;
    }
    if (t.frameWaiting) {
        t.frameWaiting = false;
        KillTimer(m_hwnd, kFrameTimer);
    }
    Tick(0);
}

void CRevEzid::Tick(int force) {
    TrackingState& t = m_tracking;
    POINT reference{};
    const POINT* given = nullptr;
    const bool drawsPointer = m_pointer && !(m_magActive && m_mode != 0);
    CURSORINFO pointer{};
    pointer.cbSize = sizeof(pointer);
    bool pointerKnown = false;  // `pointer` holds the shape and place read by this refresh
    if (CtrlDown()) {
        t.ctrlState = 1;
        SetZoomCaption();
        reference = t.savedPointer;
        given = &reference;
    } else {
        if (t.ctrlState == 1) ClearCaption();
        g_touchHelper.SetZoomTarget(m_hwnd);
        t.ctrlState = 0;
        POINT p = t.savedPointer;
        // With the pointer drawn, one read brings its place and its shape: under Wine each read
        // of the pointer asks the X server.
        bool read = false;
        if (drawsPointer) {
            read = pointerKnown = GetCursorInfo(&pointer) != FALSE;
            if (read) p = pointer.ptScreenPos;
        } else {
            read = GetCursorPos(&p) != FALSE;
        }
        if (!m_fullScreen && g_touchHelper.IsOverBar(p)) {
            reference = t.savedPointer;
            given = &reference;
        } else {
            if (read) t.cursor = p;
            const POINT followed = m_follow ? FollowKeyboard(p) : p;
            t.savedPointer = followed;
            reference = followed;
            // The geometry follows the point as just read: a second read of the pointer would return
            // the same point, and under Wine each read of a resting pointer asks the X server.
            if (read || m_follower.Target() != FollowTarget::Pointer) given = &reference;
        }
    }
    ComputeGeometry(m_lensRect, m_source, given);
    // A followed caret stays readable: the lens goes below its line, or above it, never over it.
    if (m_follow && !m_fullScreen && !m_docked && m_follower.Target() == FollowTarget::Caret) {
        const LensRect clear =
            LensClearOfCaret(ToLensRect(m_lensRect), m_follower.Caret(), m_originY, m_originY + m_screenH, kCaretGap);
        m_lensRect.top = clear.top;
        m_lensRect.bottom = clear.bottom;
    }

    if (m_mode != 0 && !m_magActive) {
        if (Source().ShowsLayeredWindows())
            CaptureAroundLens();
        else
            CaptureScreen(&m_source);
    }

    // A pointer drawn in the picture that changed its shape or place needs the picture again.
    const bool pointerChanged = drawsPointer && PointerChanged(pointerKnown ? &pointer : nullptr);
    if (m_mode == 0 && !force && !pointerChanged && SameFrame(reference)) {
        m_tracking.pointerRead = false;
        SyncTouchBar(RaiseIfCovered());
        return;
    }
    // The own picture of modes 1 and 2 likewise, when repainting it would draw the same pixels at
    // the same place: at rest that is most refreshes, and each repaint goes to the window server.
    if (m_mode != 0 && !m_magActive && !force && !pointerChanged && OwnPictureUnchanged(reference)) {
        m_tracking.pointerRead = false;
        SyncTouchBar(RaiseIfCovered());
        return;
    }
    t.lastPictureMs = FrameClockMs();
    ++m_picturesDrawn;
    t.lastSize = SIZE{m_width, m_height};
    t.lastPoint = reference;
    t.lastZoom = m_zoom;
    t.lastMode = m_mode;
    t.lastPictureChanges = m_pictureChanges;

    if (m_mode == 0 && m_crossCursor) SetCursor(m_cursor);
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
    if (m_magActive && m_mode != 0) {
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    } else {
        // The own picture goes straight into the window, which is then valid: under Wine an
        // invalidation and its WM_PAINT cost more than the painting itself (the server is asked
        // for the update region, and the visible region is made again for the paint's DC).
        {
            WindowDc dc(m_hwnd);
            if (dc.get()) PaintPicture(dc.get());
        }
        ValidateRect(m_hwnd, nullptr);
    }
    m_tracking.pointerRead = false;  // later paints read the pointer themselves
    SyncTouchBar(RaiseIfCovered());
}

bool CRevEzid::SameFrame(POINT reference) const {
    const TrackingState& t = m_tracking;
    return static_cast<double>(m_zoom) == t.lastZoom && reference.x == t.lastPoint.x && reference.y == t.lastPoint.y &&
           m_width == t.lastSize.cx && m_height == t.lastSize.cy;
}

bool CRevEzid::OwnPictureUnchanged(POINT reference) const {
    const TrackingState& t = m_tracking;
    if (m_mode != t.lastMode || m_pictureChanges != t.lastPictureChanges || !SameFrame(reference)) return false;
    // Moved or sized by someone else: the full refresh puts it back.
    RECT window{};
    return GetWindowRect(m_hwnd, &window) && EqualRect(&window, &m_lensRect);
}

void CRevEzid::SetFollow(int follow) {
    m_follow = follow;
    m_follower.Reset();
}

bool CRevEzid::IsOwnWindow(HWND window) const { return m_hwnd && GetAncestor(window, GA_ROOT) == m_hwnd; }

// One read of the foreground thread's caret and focus a refresh; the caret is converted to the
// screen and the focused control measured only when they moved.
POINT CRevEzid::FollowKeyboard(POINT p) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    FollowReading reading;
    reading.pointer = LensPoint{p.x, p.y};
    if (GetGUIThreadInfo(0, &info)) {
        if (info.hwndCaret && !IsOwnWindow(info.hwndCaret)) {
            reading.caretWindow = reinterpret_cast<std::uintptr_t>(info.hwndCaret);
            reading.caretClient =
                LensRect{info.rcCaret.left, info.rcCaret.top, info.rcCaret.right, info.rcCaret.bottom};
        }
        if (info.hwndFocus && !IsOwnWindow(info.hwndFocus))
            reading.focusWindow = reinterpret_cast<std::uintptr_t>(info.hwndFocus);
    }
    switch (m_follower.Update(reading)) {
        case FollowChange::Pointer: m_follower.FollowPointer(reading.pointer); break;
        case FollowChange::Caret: {
            POINT corners[2] = {{info.rcCaret.left, info.rcCaret.top}, {info.rcCaret.right, info.rcCaret.bottom}};
            SetLastError(0);
            if (MapWindowPoints(info.hwndCaret, nullptr, corners, 2) || GetLastError() == 0)
                m_follower.FollowCaret(LensRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y},
                                       ToLensRect(VirtualScreen()));
            break;
        }
        case FollowChange::Focus: {
            RECT control{};
            if (GetWindowRect(info.hwndFocus, &control))
                m_follower.FollowFocus(ToLensRect(control), ToLensRect(VirtualScreen()));
            break;
        }
        case FollowChange::None: break;
    }
    if (m_follower.Target() == FollowTarget::Pointer) return p;
    const LensPoint point = m_follower.Point();
    return POINT{point.x, point.y};
}

// Puts the lens on top of its band when a shown window is above it. Hidden windows above it
// cover nothing, and the next refresh sees one as soon as it is shown. While a menu of the program
// is open, the menu stays above the lens.
bool CRevEzid::RaiseIfCovered() {
    if (m_menuOpen) return false;
    constexpr int kMostLooked = 64;  // past that many windows above, raise without looking further
    HWND above = m_hwnd;
    bool barOnTop = false;
    for (int i = 0; i <= kMostLooked; ++i) {
        above = GetWindow(above, GW_HWNDPREV);
        if (!above) return barOnTop;
        if (above == g_touchHelper.Window()) {
            barOnTop = IsWindowVisible(above) != FALSE;
            // The bar belongs above the lens while it shows. Hidden, it goes below the lens, so
            // that the refreshes at rest find nothing above the lens at the first look; it is put
            // back on top before it shows.
            if (!barOnTop) {
                SetWindowPos(above, m_hwnd, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
                above = m_hwnd;
            }
            continue;
        }
        if (i < kMostLooked && !IsWindowVisible(above)) continue;
        SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return false;
    }
    return false;
}

int CRevEzid::ComputeGeometry(RECT& lensOut, RECT& sourceOut, const POINT* point) {
    POINT p{};
    if (point) {
        p = *point;
    } else {
        p = m_tracking.cursor;
        if (GetCursorPos(&p)) m_tracking.cursor = p;
    }
    if (m_docked && !m_fullScreen) {
        const LensPlacement placement =
            ComputeDockedPlacement(ToLensRect(DockedBand(p)), m_zoom, m_screenW, m_screenH, LensPoint{p.x, p.y});
        m_width = placement.width;
        m_height = placement.height;
        lensOut = ToRect(placement.lens);
        sourceOut = ToRect(placement.source);
        return 1;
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
    if (m_fullScreen && m_fullScreenMonitor) {
        // Full screen on one monitor: that monitor is the screen the lens covers and slides in.
        const RECT monitor = MonitorAt(p);
        layout.screenW = monitor.right - monitor.left;
        layout.screenH = monitor.bottom - monitor.top;
        layout.originX = monitor.left;
        layout.originY = monitor.top;
    }
    if (!m_fullScreen && m_keepOnScreen) {
        const RECT monitor = MonitorAt(p);
        layout.keepOnScreen = 1;
        layout.monitor = ToLensRect(monitor);
    }
    if (m_fullScreen) GetFrameOffsets(layout.frameLeft, layout.frameTop);
    const LensPlacement placement = ComputeLensPlacement(layout, LensPoint{p.x, p.y});
    m_width = placement.width;
    m_height = placement.height;
    lensOut = ToRect(placement.lens);
    sourceOut = ToRect(placement.source);
    return 1;
}

RECT CRevEzid::MonitorAt(POINT p) {
    // At rest the pointer stays on its monitor: no question to the system at each refresh.
    if (m_monitorKnown && PtInRect(&m_monitor, p)) return m_monitor;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info)) {
        m_monitor = info.rcMonitor;
        m_monitorKnown = true;
        return m_monitor;
    }
    // No monitor to be had: the screen area the lens knows.
    return RECT{m_originX, m_originY, m_originX + m_screenW, m_originY + m_screenH};
}

RECT CRevEzid::DockedBand(POINT p) {
    const RECT asked = ToRect(DockedBandRect(ToLensRect(MonitorAt(p)), m_cy));
    // The shell is asked once for each place, not at every refresh (nor again after it refused).
    if (EqualRect(&asked, &m_appBarAsked)) return m_appBarGiven;
    // Only a shown band holds a place: a mouse move still queued when it hid brings no bar back.
    if (!m_visible) return asked;
    // An application desktop toolbar at the top edge: the shell keeps maximised windows below it.
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hwnd;
    data.uCallbackMessage = WM_LENS_APPBAR;
    if (!m_appBar) m_appBar = ShellAppBarMessage(ABM_NEW, &data) != 0;
    m_appBarAsked = asked;
    m_appBarGiven = asked;
    if (!m_appBar) return asked;
    data.uEdge = ABE_TOP;
    data.rc = asked;
    ShellAppBarMessage(ABM_QUERYPOS, &data);
    // The shell may move the top below its other bars at that edge; the band keeps its height.
    data.rc.bottom = data.rc.top + (asked.bottom - asked.top);
    ShellAppBarMessage(ABM_SETPOS, &data);
    if (data.rc.right > data.rc.left && data.rc.bottom > data.rc.top) m_appBarGiven = data.rc;
    return m_appBarGiven;
}

void CRevEzid::RemoveAppBar() {
    m_appBarAsked = RECT{};
    if (!m_appBar) return;
    m_appBar = false;
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hwnd;
    ShellAppBarMessage(ABM_REMOVE, &data);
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
}

void CRevEzid::ToggleFullScreen() {
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) m_docked = 0;
    ChangeView();
    SaveSettings();
}

void CRevEzid::ToggleDocked() {
    m_docked = !m_docked;
    if (m_docked) m_fullScreen = 0;
    ChangeView();
    SaveSettings();
}

void CRevEzid::KeyDocked() {
    m_docked = !m_docked;
    if (m_docked) m_fullScreen = 0;
    ChangeView();
    ReportOptionChange(kTextDockedCaption, m_docked ? kTextOn : kTextOff);
}

void CRevEzid::ChangeView() {
    ApplyFrameStyle();
    HideForChange();
    SetSize(SIZE{m_cx, m_cy}, 0, 0, 0);
    ApplyShape();  // a full-screen lens and the band are always rectangles
    if (m_mode != 0)
        Show();
    else
        SetTimer(m_hwnd, kDelayedShowTimer, kDelayedShowMs, nullptr);
}

void CRevEzid::ApplyZoom() {
    if (m_magActive && m_magControl) {
        ApplyTransform();
    } else {
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    SetZoomCaption();
}

void CRevEzid::StepZoom(int direction) {
    m_zoom = SteppedZoom(m_zoom, direction);
    ApplyZoom();
    SaveSettings();
}

// The zoom keys, the wheel and the scroll messages go through ApplyZoom like every other zoom
// change, so that the Magnification control never keeps the old scale while the source follows
// the new one.
int CRevEzid::ApplyZoomInput(ZoomInput input) {
    const ZoomChange change = ZoomAfterInput(m_zoom, input);
    if (!change.handled) return 0;
    m_zoom = change.zoom;
    ApplyZoom();
    SaveSettings();
    return 1;
}
