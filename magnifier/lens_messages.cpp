// The lens window's messages: its window procedure, the message table and a handler for each
// message, the lens keys among them. Every handler answers as Answer says: the message's result, or
// none where the message goes on to DefWindowProcW.
#include "base/window_messages.h"
#include "keyboard/hook_win.h"
#include "magnifier/lens.h"
#include "magnifier/lens_input.h"
#include "platform/gdi_handles.h"
#include "platform/shell_library.h"
#include "resources/resource.h"

namespace {

constexpr Answer kDefault = std::nullopt;

// As the key was when the message being handled was made: a modifier let go just after Esc still
// counts as held with it.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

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
        if (const Answer answer = lens->OnMessage(message, wParam, lParam)) return *answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Answer CRevEzid::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_CLOSE:
        case WM_DESTROY: Hide(); return 1;
        case WM_SIZE: return OnSize();
        case WM_PAINT: return OnPaint();
        case WM_KEYDOWN: return OnKey(wParam) ? Answer(1) : kDefault;
        case WM_COMMAND: return OnLensCommand(LOWORD(wParam));
        case WM_TIMER: return OnTimer(wParam);
        case WM_MOUSEMOVE: PacedTick(); return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: return OnButtonDown();
        case WM_MOUSEWHEEL: return OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        case WM_HSCROLL:
        case WM_VSCROLL: return OnScroll(LOWORD(wParam));
        case WM_SETCURSOR: return OnSetCursor();
        case WM_LENS_SET_MODE: ApplyRequestedMode(static_cast<int>(wParam)); return kDefault;
        case WM_DISPLAYCHANGE: ForgetMonitor(); return kDefault;
        // Another bar came, went or changed: the band asks for its place again at the next refresh.
        case WM_LENS_APPBAR:
            if (wParam == ABN_POSCHANGED) m_appBarAsked = RECT{};
            return 0;
        default: return kDefault;
    }
}

// The touch bar's buttons.
Answer CRevEzid::OnLensCommand(unsigned id) {
    if (id == ID_LENS_ZOOM_OUT) StepZoom(-1);
    if (id == ID_LENS_ZOOM_IN) StepZoom(+1);
    return kDefault;
}

Answer CRevEzid::OnTimer(WPARAM id) {
    switch (id) {
        case kRefreshTimer:
            // The next refresh comes kRefreshPeriodMs after this one's work: setting the timer again
            // replaces it and starts its time anew, so it need not be stopped first.
            PacedTick();
            SetTimer(m_hwnd, kRefreshTimer, kRefreshPeriodMs, nullptr);
            AdvanceTitle();
            return 1;
        case kFrameTimer:
            // One shot: the refresh that waited for the end of the frame.
            KillTimer(m_hwnd, kFrameTimer);
            m_tracking.frameWaiting = false;
            PacedTick();
            return 1;
        case kCaptionTimer:
            KillTimer(m_hwnd, kCaptionTimer);
            ClearCaption();
            return kDefault;
        case kDelayedShowTimer:
            KillTimer(m_hwnd, kDelayedShowTimer);
            Show();
            return kDefault;
        default: return kDefault;
    }
}

Answer CRevEzid::OnPaint() {
    if (m_magActive && m_mode != 0) return kDefault;
    PaintDc paint(m_hwnd);
    PaintPicture(paint.get());
    return 1;
}

Answer CRevEzid::OnSize() {
    ApplyShape();
    if (!m_magControl) return kDefault;
    PlaceControlOnWindow();
    SetWindowPos(m_magControl, HWND_TOP, m_controlRect.left, m_controlRect.top, m_controlRect.right,
                 m_controlRect.bottom, 0);
    return kDefault;
}

Answer CRevEzid::OnWheel(short delta) {
    ZoomInput input{};
    if (WheelZoomInput(delta, input)) ApplyZoomInput(input);
    return kDefault;
}

Answer CRevEzid::OnScroll(int code) {
    ZoomInput input{};
    if (ScrollZoomInput(code, input)) ApplyZoomInput(input);
    return kDefault;
}

Answer CRevEzid::OnButtonDown() {
    if (m_mode < 2 && m_closeByClick != 0) Hide();
    return kDefault;
}

Answer CRevEzid::OnSetCursor() {
    if (!m_crossCursor) return kDefault;
    SetCursor(m_cursor);
    return 1;
}

int CRevEzid::OnKey(WPARAM key) {
    const uint32_t virtualKey = static_cast<uint32_t>(key);
    // OnKey runs for a key message (the lens's own or the main window's): its time is the event's.
    const bool zoomedByHook = HookZoomedAt(virtualKey, static_cast<uint32_t>(GetMessageTime()));
    const LensKey decided = DecideLensKey(virtualKey, zoomedByHook);
    // A zoom key is the lens's only when it changes the zoom.
    if (decided.action == LensKeyAction::Zoom) return ApplyZoomInput(decided.zoomInput);
    // What each other key does, and the key message's answer: 1 for a key of the lens's own, 0 for
    // one that goes on to the default handling.
    using Handler = void (*)(CRevEzid & lens, const LensKey& key, uint32_t virtualKey);
    struct KeyEntry {
        LensKeyAction action;
        int answer;
        Handler run;
    };
    static constexpr KeyEntry kKeys[] = {
        {LensKeyAction::CopyColor, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyCopyColor(); }},
        {LensKeyAction::CopyImage, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyCopyImage(); }},
        {LensKeyAction::ExportPicture, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.ExportLensPicture(); }},
        {LensKeyAction::FullScreen, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.ToggleFullScreen(); }},
        {LensKeyAction::Border, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyBorder(); }},
        {LensKeyAction::Help, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyToOwner(ID_HELP); }},
        {LensKeyAction::Mode, 1, [](CRevEzid& l, const LensKey& k, uint32_t) { l.RequestMode(k.mode); }},
        {LensKeyAction::CycleMode, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.CycleMode(); }},
        {LensKeyAction::HotkeyDialog, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyToOwner(ID_SET_HOTKEY); }},
        {LensKeyAction::Escape, 0, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyEscape(); }},
        {LensKeyAction::Arrow, 0, [](CRevEzid& l, const LensKey&, uint32_t vk) { l.KeyArrow(vk); }},
        {LensKeyAction::FollowKeyboard, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyFollowKeyboard(); }},
        {LensKeyAction::ColorFilter, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyColorFilter(); }},
        {LensKeyAction::Smoothing, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeySmoothing(); }},
        {LensKeyAction::Shape, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyShape(); }},
        {LensKeyAction::Crosshair, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyCrosshair(); }},
        {LensKeyAction::Pointer, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyPointer(); }},
        {LensKeyAction::Docked, 1, [](CRevEzid& l, const LensKey&, uint32_t) { l.KeyDocked(); }},
    };
    for (const KeyEntry& entry : kKeys) {
        if (entry.action != decided.action) continue;
        entry.run(*this, decided, virtualKey);
        return entry.answer;
    }
    return 0;
}

// F1 and H: the lens goes, and the main window carries out the command.
void CRevEzid::KeyToOwner(unsigned command) {
    Hide();
    SendMessageW(m_owner, WM_COMMAND, command, 0);
}

void CRevEzid::KeyEscape() {
    const bool modifierHeld = Held(VK_LWIN) || Held(VK_CONTROL);
    if (EscHidesLens(m_mode, m_escSetting, modifierHeld, GetTickCount(), GetDoubleClickTime(), m_escPresses)) Hide();
}

// Without Ctrl the new size is the configured one, saved; with Ctrl the window moves and the
// settings stay as they are.
void CRevEzid::KeyArrow(uint32_t virtualKey) {
    const ArrowChange change = ArrowKeyChange(virtualKey, ArrowStep(Held(VK_SHIFT)));
    m_width += change.width;
    m_height += change.height;
    const bool move = Held(VK_CONTROL);
    SetSize(SIZE{m_width, m_height}, move ? 1 : 0, change.dx, change.dy);
    if (!move) SaveSettings();
}
