// The lens window: creation, window modes, showing and hiding, what the user asks of the lens,
// and its rotating title. Its messages are handled in lens_messages.cpp.
#include <iterator>

#include "base/wide_string.h"
#include "base/window_messages.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "magnifier/lens_input.h"
#include "magnifier/mouse_hook_win.h"
#include "magnifier/touch_bar_win.h"
#include "platform/dwm.h"
#include "platform/layered_window.h"
#include "platform/magnification.h"
#include "resources/resource.h"
#include "settings/profile_win.h"
#include "settings/settings_store.h"

CRevEzid g_lens;

namespace {

const wchar_t kLensClass[] = L"RealTimeMagnifier1";

// What ApplyMode hands to the window for one mode: the extended style, the layered attributes and,
// where updateLayered is set, the blend format and flags of the extra update call.
struct ModeStyle {
    DWORD exStyle;
    BYTE alpha;
    DWORD layeredFlags;
    bool updateLayered;
    BYTE blendFormat;
    DWORD updateFlags;
};

// Indexed by mode, so the order of the rows must stay 0, 1, 2. WS_EX_TRANSPARENT together with
// WS_EX_LAYERED lets mouse input in mode 2 fall through to the windows below.
const ModeStyle kModeStyles[3] = {
    {WS_EX_TOPMOST, 0, LWA_COLORKEY, true, 0, ULW_OPAQUE},
    {WS_EX_LAYERED | WS_EX_TOPMOST, 255, LWA_ALPHA, true, AC_SRC_ALPHA, ULW_COLORKEY | ULW_ALPHA},
    {WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST, 255, LWA_ALPHA, false, 0, 0},
};

}  // namespace

CRevEzid::CRevEzid() : m_screenW(GetSystemMetrics(SM_CXSCREEN)), m_screenH(GetSystemMetrics(SM_CYSCREEN)) {}

CRevEzid::~CRevEzid() {
    // A way out that missed the main window's end still gives the band's place back.
    RemoveAppBar();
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
    settings.fullScreenMonitor = m_fullScreenMonitor;
    settings.keepOnScreen = m_keepOnScreen;
    settings.docked = m_docked;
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
    m_fullScreenMonitor = settings.fullScreenMonitor;
    m_keepOnScreen = settings.keepOnScreen;
    // A profile without the band gives its place back at once; a shown band takes its new size and
    // place at the next refresh.
    const int docked = settings.docked && !settings.fullScreen ? 1 : 0;
    if (m_docked && !docked) RemoveAppBar();
    const bool changed = docked != m_docked;
    m_docked = docked;
    if (changed && m_hwnd) ApplyFrameStyle();
}

void CRevEzid::SaveSettings() const { SaveProfileSettings(Settings()); }

bool CRevEzid::HasFrame() const { return !m_fullScreen && !m_docked && m_border == 1; }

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
        SaveSettings();
    }
    g_touchHelper.CreateBarWindow(m_width, m_height, 0);
    return m_hwnd;
}

void CRevEzid::SetCaption(const wchar_t* text, UINT lifetimeMs, COLORREF swatch) {
    lstrcpynW(m_caption, text, static_cast<int>(std::size(m_caption)));
    m_captionSwatch = swatch;
    m_captionLifetime = lifetimeMs;
    SetTimer(m_hwnd, kCaptionTimer, lifetimeMs, nullptr);
}

void CRevEzid::SetZoomCaption() { SetCaption(ZoomCaption(m_zoom), kZoomCaptionMs); }

void CRevEzid::SetMode(int mode) {
    ApplyMode(mode, true);
    SaveSettings();
}

void CRevEzid::ApplyRequestedMode(int mode) {
    ApplyMode(mode, true);
    Show();
    SaveSettings();
}

void CRevEzid::ApplyMode(int mode, bool takePicture) {
    const LayeredWindowApi& layered = LayeredWindows();
    if (!layered.setAttributes) {
        m_mode = 0;
        return;
    }
    if (mode != 2) m_crossCursor = true;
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
        // A hidden lens keeps no picture of the whole screen: its next Show takes one, with the
        // lens off the screen.
        if (takePicture && m_visible) CaptureScreen(nullptr);
    }
}

void CRevEzid::RequestMode(int mode) {
    if (mode >= 0 && mode <= 2)
        SetCaption(ModeCaption(GetLanguageText(kTextModeNormal + mode)), kModeCaptionMs);
    else
        SetTimer(m_hwnd, kCaptionTimer, kModeCaptionMs, nullptr);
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
    ForgetMonitor();
    SetTimer(m_hwnd, kRefreshTimer, kFirstRefreshMs, nullptr);
    Tick(1);
    SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    // The key that made the change came to this program, so it may take the foreground back.
    if (m_keyboardBack) SetForegroundWindow(m_hwnd);
    m_keyboardBack = false;
    SetFocus(m_hwnd);
    // Ctrl + Alt + the wheel zooms from anywhere while the lens is shown, and only then.
    if (!MouseHookInstalled()) InstallMouseHook(m_hwnd);
    // The Show that ends a mode change keeps the mode caption for its time.
    if (CaptionLifetime() != kModeCaptionMs) SetZoomCaption();
    return 1;
}

void CRevEzid::Hide() {
    m_keyboardBack = false;
    if (!m_visible) return;
    m_visible = 0;
    FreeScreenCopy();
    RemoveMouseHook();
    ShowWindow(m_hwnd, SW_HIDE);
    RemoveAppBar();
    g_touchHelper.Hide();
    KillTimer(m_hwnd, kRefreshTimer);
    KillTimer(m_hwnd, kFrameTimer);
    m_tracking.frameWaiting = false;
    // What only a shown lens uses is made again at the next Show: the cursor's copy, the filter's
    // and the smoothing's buffers.
    m_pointerPicture = PointerPicture{};
    ReleasePictureBuffer();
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
    if (m_fullScreen || m_docked) return;
    ApplyFrameStyle();
    HideForChange();
    Show();
}

void CRevEzid::ShowOrHide() {
    if (m_visible) {
        Hide();
        return;
    }
    Show();
    SaveSettings();
}

void CRevEzid::ZoomIn() {
    if (!m_visible) Show();
    StepZoom(+1);
}

void CRevEzid::ZoomOut() {
    if (!m_visible) Show();
    StepZoom(-1);
}

void CRevEzid::ToggleBorder() {
    m_border = !m_border;
    ApplyBorder();
    SaveSettings();
}

void CRevEzid::ToggleCloseByClick() {
    m_closeByClick = !m_closeByClick;
    SaveSettings();
}

void CRevEzid::ChooseEscSetting(int setting) {
    m_escSetting = setting;
    SaveSettings();
}

void CRevEzid::ApplyProfile(int profile) {
    SetSettings(SelectProfile(ID_PROFILE_FIRST + static_cast<UINT>(profile), Settings()));
}

void CRevEzid::ToggleFollowKeyboard() {
    SetFollow(!m_follow);
    SaveSettings();
}

void CRevEzid::ToggleSmoothing() {
    SetSmoothing(m_smoothing ? 0 : 1);
    SaveSettings();
}

void CRevEzid::ToggleCrosshair() {
    SetCrosshair(m_crosshair ? 0 : 1);
    SaveSettings();
}

void CRevEzid::TogglePointer() {
    SetPointer(m_pointer ? 0 : 1);
    SaveSettings();
}

void CRevEzid::ChooseColorFilter(int filter) {
    SetColorFilter(filter);
    SaveSettings();
}

void CRevEzid::ChooseShape(int shape) {
    SetShape(shape);
    SaveSettings();
}

void CRevEzid::ReportOptionChange(int labelText, int valueText) {
    WideString text;
    text.Format(L"%s%s", labelText ? GetLanguageText(labelText) : L"", GetLanguageText(valueText));
    SetCaption(text, kModeCaptionMs);
    SaveSettings();
}

void CRevEzid::KeyColorFilter() {
    SetColorFilter(NextColorFilter(m_colorFilter));
    ReportOptionChange(kTextColoursCaption, kTextColorFilterFirst + m_colorFilter);
}

void CRevEzid::KeyShape() {
    SetShape(m_shape ? 0 : 1);
    ReportOptionChange(0, m_shape ? kTextRoundLens : kTextRectangularLens);
}

void CRevEzid::KeyCrosshair() {
    SetCrosshair(m_crosshair ? 0 : 1);
    ReportOptionChange(kTextCrosshairCaption, m_crosshair ? kTextOn : kTextOff);
}

void CRevEzid::KeyPointer() {
    SetPointer(m_pointer ? 0 : 1);
    ReportOptionChange(0, m_pointer ? kTextPointerShown : kTextPointerHidden);
}

void CRevEzid::KeySmoothing() {
    SetSmoothing(m_smoothing ? 0 : 1);
    ReportOptionChange(kTextSmoothingCaption, m_smoothing ? kTextOn : kTextOff);
}

void CRevEzid::KeyFollowKeyboard() {
    SetFollow(!m_follow);
    ReportOptionChange(0, m_follow ? kTextFollowingKeyboard : kTextFollowingPointer);
}

void CRevEzid::KeyCopyColor() {
    COLORREF colour = 0;
    if (!CopyColorToClipboard(&colour)) return;
    wchar_t digits[7];
    WideString text;
    text.Format(L"%s%s", GetLanguageText(kTextColourCopied), ColorToHex(colour, digits));
    SetCaption(text, kModeCaptionMs, colour);
}

void CRevEzid::KeyCopyImage() {
    if (CopyImageToClipboard()) SetCaption(GetLanguageText(kTextPictureCopied), kModeCaptionMs);
}

// The caption first: the Show that ends the change keeps it instead of the zoom's.
void CRevEzid::KeyBorder() {
    WideString text;
    text.Format(L"%s%s", GetLanguageText(kTextBorderCaption), GetLanguageText(m_border ? kTextOff : kTextOn));
    SetCaption(text, kModeCaptionMs);
    ToggleBorder();
}

void CRevEzid::AdvanceTitle() {
    if (const wchar_t* title = RotatingTitle(m_titleTick, g_currentLanguage)) SetWindowTextW(m_hwnd, title);
    m_titleTick = NextTitleTick(m_titleTick);
}
