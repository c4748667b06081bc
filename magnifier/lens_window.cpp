// The lens window: creation, message table, window modes, showing and hiding, timers.
#include <iterator>

#include "base/wide_string.h"
#include "base/window_messages.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "magnifier/lens_input.h"
#include "magnifier/touch_bar_win.h"
#include "platform/dwm.h"
#include "platform/layered_window.h"
#include "platform/magnification.h"
#include "resources/resource.h"
#include "settings/settings_store.h"

CRevEzid g_lens;
int g_crossCursor = 0;
wchar_t g_lensCaption[272] = {};

namespace {

const wchar_t kLensClass[] = L"RealTimeMagnifier1";

struct ModeStyle {
    DWORD exStyle;
    BYTE alpha;
    DWORD layeredFlags;
    bool updateLayered;
    BYTE blendFormat;
    DWORD updateFlags;
};

const ModeStyle kModeStyles[3] = {
    {WS_EX_TOPMOST, 0, LWA_COLORKEY, true, 0, ULW_OPAQUE},
    {WS_EX_LAYERED | WS_EX_TOPMOST, 255, LWA_ALPHA, true, AC_SRC_ALPHA, ULW_COLORKEY | ULW_ALPHA},
    {WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST, 255, LWA_ALPHA, false, 0, 0},
};

}  // namespace

CRevEzid::CRevEzid() : m_screenW(GetSystemMetrics(SM_CXSCREEN)), m_screenH(GetSystemMetrics(SM_CYSCREEN)) {}

CRevEzid::~CRevEzid() {
    // Only a lens that was created has loaded the library.
    if (m_hwnd && Magnification().uninitialize) Magnification().uninitialize();
}

LensSettings CRevEzid::Settings() const {
    LensSettings settings;
    settings.cx = m_cx;
    settings.cy = m_cy;
    settings.zoom = m_zoom;
    settings.mode = m_mode;
    settings.fullScreen = m_fullScreen;
    settings.border = m_border;
    settings.closeByClick = m_closeByClick;
    settings.escSetting = m_escSetting;
    settings.follow = m_follow;
    settings.smoothing = m_smoothing;
    settings.colorFilter = m_colorFilter;
    settings.shape = m_shape;
    settings.crosshair = m_crosshair;
    settings.pointer = m_pointer;
    return settings;
}

void CRevEzid::SetSettings(const LensSettings& settings) {
    // A refresh may come before the next Show limits the size.
    const LensSize size = LimitLensSize(settings.cx, settings.cy, m_screenW, m_screenH);
    m_cx = size.cx;
    m_cy = size.cy;
    // A profile switch meets the stored zoom with the bounds of Create.
    m_zoom = LimitStoredZoom(settings.zoom);
    m_mode = settings.mode;
    m_fullScreen = settings.fullScreen;
    m_border = settings.border;
    m_closeByClick = settings.closeByClick;
    m_escSetting = settings.escSetting;
    SetFollow(settings.follow);
    SetSmoothing(settings.smoothing);
    SetColorFilter(settings.colorFilter);
    SetShape(settings.shape);
    SetCrosshair(settings.crosshair);
    SetPointer(settings.pointer);
}

void CRevEzid::SaveSettings() const { SaveProfileSettings(Settings()); }

bool CRevEzid::HasFrame() const { return !m_fullScreen && m_border == 1; }

void CRevEzid::ApplyFrameStyle() {
    LONG style = GetWindowLongW(m_hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_THICKFRAME);
    if (HasFrame()) style |= WS_THICKFRAME;
    SetWindowLongW(m_hwnd, GWL_STYLE, style);
    // The new frame takes effect now: the next refresh places the lens from its frame offsets.
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HWND CRevEzid::Create(int width, int height, float zoom, HWND owner, bool shownAtOnce) {
    m_zoom = LimitStoredZoom(zoom);
    m_width = width;
    m_height = height;
    LoadDynamicApis();
    if (m_hwnd) return nullptr;

    m_owner = owner;
    m_cursor = LoadCursorW(nullptr, IDC_CROSS);
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = module;
    wc.hCursor = m_cursor;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kLensClass;
    RegisterClassExW(&wc);

    DWORD style = WS_POPUP;
    if (HasFrame()) style |= WS_THICKFRAME;
    // The window procedure attaches this object at WM_NCCREATE, from the creation parameter.
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kLensClass, L"", style, 0, 0, 200, 200, nullptr,
                                  nullptr, module, this);
    m_hwnd = window;
    m_magEligible = 0;
    if (m_hwnd) {
        if (Dwm().isCompositionEnabled) {
            m_magEligible = 1;
            BOOL enabled = FALSE;
            Dwm().isCompositionEnabled(&enabled);
        }
        ApplyMode(m_mode, !shownAtOnce);
    }
    g_touchHelper.CreateBarWindow(m_width, m_height, 0);
    return m_hwnd;
}

LRESULT CALLBACK CRevEzid::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    CRevEzid* lens = nullptr;
    if (message == WM_NCCREATE) {
        // Messages of the creation itself arrive before CreateWindowExW has returned the handle.
        lens = static_cast<CRevEzid*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(lens));
        if (lens) lens->m_hwnd = window;
    } else {
        lens = reinterpret_cast<CRevEzid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (lens) {
        if (LRESULT result = lens->OnMessage(message, wParam, lParam)) return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CRevEzid::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
        case WM_DESTROY: Hide(); return 1;
        case WM_SIZE: return OnSize();
        case WM_PAINT: return OnPaint();
        case WM_KEYDOWN: return OnKey(wParam);
        case WM_COMMAND:
            if (LOWORD(wParam) == ID_LENS_ZOOM_OUT)
                StepZoom(-1);
            else if (LOWORD(wParam) == ID_LENS_ZOOM_IN)
                StepZoom(+1);
            return 0;
        case WM_TIMER: return OnTimer(wParam);
        case WM_MOUSEMOVE: Tick(0); return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: return OnButtonDown();
        case WM_MOUSEWHEEL: return OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        case WM_HSCROLL:
        case WM_VSCROLL: return OnScroll(LOWORD(wParam));
        case WM_SETCURSOR: return OnSetCursor();
        case WM_LENS_SET_MODE:
            SetMode(static_cast<int>(wParam));
            Show();
            return 0;
        default: break;
    }
    (void)lParam;
    return 0;
}

LRESULT CRevEzid::OnTimer(WPARAM id) {
    switch (id) {
        case kRefreshTimer:
            // The next refresh comes 20 ms after this one's work: setting the timer again replaces
            // it and starts its time anew, so it need not be stopped first.
            Tick(0);
            SetTimer(m_hwnd, kRefreshTimer, 20, nullptr);
            AdvanceTitle();
            return 1;
        case kCaptionTimer:
            KillTimer(m_hwnd, kCaptionTimer);
            g_lensCaption[0] = 0;
            return 0;
        case kDelayedShowTimer:
            KillTimer(m_hwnd, kDelayedShowTimer);
            Show();
            return 0;
        default: return 0;
    }
}

LRESULT CRevEzid::OnButtonDown() {
    if (m_mode < 2 && m_closeByClick != 0) Hide();
    return 0;
}

LRESULT CRevEzid::OnSetCursor() {
    if (!g_crossCursor) return 0;
    SetCursor(m_cursor);
    return 1;
}

void CRevEzid::SetCaption(const wchar_t* text, UINT lifetimeMs) {
    lstrcpynW(g_lensCaption, text, static_cast<int>(std::size(g_lensCaption)));
    m_captionLifetime = lifetimeMs;
    SetTimer(m_hwnd, kCaptionTimer, lifetimeMs, nullptr);
}

void CRevEzid::SetZoomCaption() { SetCaption(ZoomCaption(m_zoom), kZoomCaptionMs); }

void CRevEzid::SetMode(int mode) { ApplyMode(mode, true); }

void CRevEzid::ApplyMode(int mode, bool takePicture) {
    const LayeredWindowApi& layered = LayeredWindows();
    if (!layered.setAttributes) {
        m_mode = 0;
        SaveSettings();
        return;
    }
    if (mode != 2) g_crossCursor = 1;
    if (mode >= 0 && mode <= 2) {
        const ModeStyle& s = kModeStyles[mode];
        SetWindowLongW(m_hwnd, GWL_EXSTYLE, static_cast<LONG>(s.exStyle));
        layered.setAttributes(m_hwnd, 0, s.alpha, s.layeredFlags);
        if (s.updateLayered && layered.update) {
            BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, s.blendFormat};
            layered.update(m_hwnd, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, s.updateFlags);
        }
    }
    if (m_magEligible) CreateMagControl();
    m_mode = mode;
    if (mode == 0) {
        if (m_magControl) ShowWindow(m_magControl, SW_HIDE);
        if (takePicture) CaptureScreen(nullptr);
    }
    SaveSettings();
}

void CRevEzid::RequestMode(int mode) {
    if (mode >= 0 && mode <= 2)
        SetCaption(ModeCaption(GetLanguageText(kTextModeNormal + mode)), kModeCaptionMs);
    else
        SetTimer(m_hwnd, kCaptionTimer, kModeCaptionMs, nullptr);
    SaveSettings();
    HideForChange();
    PostMessageW(m_hwnd, WM_LENS_SET_MODE, static_cast<WPARAM>(mode), 0);
}

void CRevEzid::CycleMode() { RequestMode(m_mode == 0 ? 1 : m_mode == 1 ? 2 : 0); }

int CRevEzid::Show() {
    if (!IsWindow(m_hwnd)) return 0;
    m_visible = 1;
    // The still picture is taken while the lens is off the screen. A Show of a lens already on it
    // (the delayed Show after a full-screen change can meet a Show of its own) keeps the picture
    // it has instead of taking one of itself.
    if (m_mode == 0 && !IsWindowVisible(m_hwnd)) {
        if (m_magControl) ShowWindow(m_magControl, SW_HIDE);
        CaptureScreen(nullptr);
    }
    SetSize(SIZE{m_cx, m_cy}, 0, 0, 0);
    SetTimer(m_hwnd, kRefreshTimer, 5, nullptr);
    Tick(1);
    SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    // The key that made the change came to this program, so it may take the foreground back.
    if (m_keyboardBack) SetForegroundWindow(m_hwnd);
    m_keyboardBack = false;
    SetFocus(m_hwnd);
    // The Show that ends a mode change keeps the mode caption for its time.
    if (CaptionLifetime() != kModeCaptionMs) SetZoomCaption();
    return 1;
}

void CRevEzid::Hide() {
    m_keyboardBack = false;
    if (!m_visible) return;
    m_visible = 0;
    ReleaseCapture();
    ShowWindow(m_hwnd, SW_HIDE);
    g_touchHelper.Hide();
    KillTimer(m_hwnd, kRefreshTimer);
}

void CRevEzid::SetMenuOpen(bool open) {
    if (m_menuOpen == open) return;
    m_menuOpen = open;
    if (!m_visible) return;
    // A top-most window may end up above the menu, whoever restacks the windows; one that is not
    // top-most never does.
    SetWindowPos(m_hwnd, open ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (open) g_touchHelper.Hide();
}

void CRevEzid::HideForChange() {
    const bool hadKeyboard = m_visible && GetForegroundWindow() == m_hwnd;
    Hide();
    m_keyboardBack = hadKeyboard;
}

void CRevEzid::ApplyBorder() {
    if (m_fullScreen) return;
    ApplyFrameStyle();
    HideForChange();
    Show();
}

void CRevEzid::CycleColorFilter() {
    SetColorFilter(NextColorFilter(m_colorFilter));
    WideString text;
    text.Format(L"%s%s", GetLanguageText(kTextColoursCaption), GetLanguageText(kTextColorFilterFirst + m_colorFilter));
    SetCaption(text, kModeCaptionMs);
    SaveSettings();
}

void CRevEzid::ToggleShape() {
    SetShape(m_shape ? 0 : 1);
    SetCaption(GetLanguageText(m_shape ? kTextRoundLens : kTextRectangularLens), kModeCaptionMs);
    SaveSettings();
}

void CRevEzid::ToggleCrosshair() {
    SetCrosshair(m_crosshair ? 0 : 1);
    WideString text;
    text.Format(L"%s%s", GetLanguageText(kTextCrosshairCaption), GetLanguageText(m_crosshair ? kTextOn : kTextOff));
    SetCaption(text, kModeCaptionMs);
    SaveSettings();
}

void CRevEzid::TogglePointer() {
    SetPointer(m_pointer ? 0 : 1);
    SetCaption(GetLanguageText(m_pointer ? kTextPointerShown : kTextPointerHidden), kModeCaptionMs);
    SaveSettings();
}

void CRevEzid::ToggleSmoothing() {
    SetSmoothing(m_smoothing ? 0 : 1);
    WideString text;
    text.Format(L"%s%s", GetLanguageText(kTextSmoothingCaption), GetLanguageText(m_smoothing ? kTextOn : kTextOff));
    SetCaption(text, kModeCaptionMs);
    SaveSettings();
}
