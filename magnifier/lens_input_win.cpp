// The lens's own keys and its rotating title.
#include "keyboard/hook_win.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "magnifier/lens_input.h"
#include "resources/resource.h"

namespace {

// As the key was when the message being handled was made: a modifier let go just after Esc still
// counts as held with it.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

int CRevEzid::OnKey(WPARAM key) {
    const int step = ArrowStep(Held(VK_SHIFT));
    const uint32_t virtualKey = static_cast<uint32_t>(key);
    // OnKey runs for a key message (the lens's own or the main window's): its time is the event's.
    const bool zoomedByHook = HookZoomedAt(virtualKey, static_cast<uint32_t>(GetMessageTime()));
    const LensKey decided = DecideLensKey(virtualKey, zoomedByHook);
    switch (decided.action) {
        case LensKeyAction::Zoom: {
            const ZoomChange change = ZoomAfterInput(m_zoom, decided.zoomInput);
            if (!change.handled) return 0;
            m_zoom = change.zoom;
            ApplyZoom();
            SaveSettings();
            return 1;
        }
        case LensKeyAction::CopyColor: CopyColorToClipboard(); return 1;
        case LensKeyAction::CopyImage: CopyImageToClipboard(); return 1;
        case LensKeyAction::ExportPicture: ExportLensPicture(); return 1;
        case LensKeyAction::FullScreen:
            ToggleFullScreen();
            SaveSettings();
            return 1;
        case LensKeyAction::Border:
            m_border = !m_border;
            ApplyBorder();
            SaveSettings();
            return 1;
        case LensKeyAction::Help:
            Hide();
            SendMessageW(m_owner, WM_COMMAND, ID_HELP, 0);
            return 1;
        case LensKeyAction::Mode: RequestMode(decided.mode); return 1;
        case LensKeyAction::CycleMode: CycleMode(); return 1;
        case LensKeyAction::HotkeyDialog:
            Hide();
            SendMessageW(m_owner, WM_COMMAND, ID_SET_HOTKEY, 0);
            return 1;
        case LensKeyAction::Escape: {
            const bool modifierHeld = Held(VK_LWIN) || Held(VK_CONTROL);
            if (EscHidesLens(m_mode, m_escSetting, modifierHeld, GetTickCount(), GetDoubleClickTime(), m_escPresses))
                Hide();
            return 0;
        }
        case LensKeyAction::Arrow: {
            const ArrowChange change = ArrowKeyChange(virtualKey, step);
            m_width += change.width;
            m_height += change.height;
            SetSize(SIZE{m_width, m_height}, Held(VK_CONTROL) ? 1 : 0, change.dx, change.dy);
            return 0;
        }
        case LensKeyAction::FollowKeyboard:
            SetFollow(!m_follow);
            SetCaption(GetLanguageText(m_follow ? kTextFollowingKeyboard : kTextFollowingPointer), kModeCaptionMs);
            SaveSettings();
            return 1;
        case LensKeyAction::ColorFilter: CycleColorFilter(); return 1;
        case LensKeyAction::Smoothing: ToggleSmoothing(); return 1;
        case LensKeyAction::Shape: ToggleShape(); return 1;
        case LensKeyAction::Crosshair: ToggleCrosshair(); return 1;
        case LensKeyAction::Pointer: TogglePointer(); return 1;
        case LensKeyAction::None: break;
    }
    return 0;
}

// Runs once per refresh timer message, after Tick. With 20 ms between refreshes, the 1001 counts
// of one round take at least about 20 seconds.
void CRevEzid::AdvanceTitle() {
    if (const wchar_t* title = RotatingTitle(m_titleTick, g_currentLanguage)) SetWindowTextW(m_hwnd, title);
    m_titleTick = NextTitleTick(m_titleTick);
}
