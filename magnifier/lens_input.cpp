#include "magnifier/lens_input.h"

namespace {

struct TitleText {
    int tick;
    const wchar_t* english;
    const wchar_t* german;
};

const TitleText kTitles[] = {
    {0, L"Click here to", L"Klicken Sie bitte hier "},
    {200, L"set keyboard focus", L"um den Tastaturfocus"},
    {400, L"to resize Magnifi", L"zu erhalten"},
    {600, L"over the Keyboard", L"um die Lupe einzustellen"},
    {800, L"[CTRL+ESC]=To-Tray\n", L"[UMSCHALT+ESC]=To-Tray\n"},
};

constexpr int kLastTitleTick = 1000;

LensKey ZoomKey(ZoomInput input) { return LensKey{LensKeyAction::Zoom, input, 0}; }
LensKey Action(LensKeyAction action) { return LensKey{action, ZoomInput::StepIn, 0}; }

}  // namespace

LensKey DecideLensKey(uint32_t virtualKey, bool zoomedByHook) {
    if (zoomedByHook && IsZoomKey(static_cast<int32_t>(virtualKey))) return Action(LensKeyAction::None);
    if (virtualKey >= '1' && virtualKey <= '9')
        return ZoomKey(
            static_cast<ZoomInput>(static_cast<int>(ZoomInput::Digit1) + static_cast<int>(virtualKey - '1')));
    if (virtualKey >= kVkF1 + 1 && virtualKey <= kVkF1 + 3)
        return LensKey{LensKeyAction::Mode, ZoomInput::StepIn, static_cast<int>(virtualKey - kVkF1 - 1)};
    switch (virtualKey) {
        case 'Q': return ZoomKey(ZoomInput::KeyQ);
        case 'W': return ZoomKey(ZoomInput::KeyW);
        // The main keyboard's plus and minus do the same: a laptop has no keypad.
        case kVkAdd:
        case kVkOemPlus: return ZoomKey(ZoomInput::KeypadPlus);
        case kVkSubtract:
        case kVkOemMinus: return ZoomKey(ZoomInput::KeypadMinus);
        case 'P':
        case 'C': return Action(LensKeyAction::CopyColor);
        case 'B': return Action(LensKeyAction::CopyImage);
        case 'T': return Action(LensKeyAction::ExportPicture);
        case 'F':
        case kVkF11: return Action(LensKeyAction::FullScreen);
        case 'E': return Action(LensKeyAction::Border);
        case kVkF1: return Action(LensKeyAction::Help);
        case 'X': return Action(LensKeyAction::CycleMode);
        case 'H': return Action(LensKeyAction::HotkeyDialog);
        case 'K': return Action(LensKeyAction::FollowKeyboard);
        case 'I': return Action(LensKeyAction::ColorFilter);
        case 'S': return Action(LensKeyAction::Smoothing);
        case 'O': return Action(LensKeyAction::Shape);
        case 'G': return Action(LensKeyAction::Crosshair);
        case 'M': return Action(LensKeyAction::Pointer);
        case 'D': return Action(LensKeyAction::Docked);
        case kVkEscape: return Action(LensKeyAction::Escape);
        case kVkLeft:
        case kVkRight:
        case kVkUp:
        case kVkDown: return Action(LensKeyAction::Arrow);
        default: return Action(LensKeyAction::None);
    }
}

int ArrowStep(bool shiftHeld) { return shiftHeld ? 2 : 20; }

ArrowChange ArrowKeyChange(uint32_t virtualKey, int step) {
    switch (virtualKey) {
        case kVkLeft: return ArrowChange{-step, 0, -step, 0};
        case kVkRight: return ArrowChange{step, 0, step, 0};
        case kVkUp: return ArrowChange{0, step, 0, step};
        case kVkDown: return ArrowChange{0, -step, 0, -step};
        default: return ArrowChange{};
    }
}

bool EscHidesLens(int mode, int escSetting, bool modifierHeld, uint32_t now, uint32_t doubleClickMs,
                  EscPresses& presses) {
    if (modifierHeld) return false;
    if (mode != 1 && mode != 2) return true;
    if (escSetting == 1) return true;
    if (escSetting != 2) return false;
    // Unsigned difference: right across the wrap of the tick count.
    if (presses.pending && now - presses.lastPress <= doubleClickMs) {
        presses.pending = false;
        return true;
    }
    presses.pending = true;
    presses.lastPress = now;
    return false;
}

WideString ZoomCaption(float zoom) {
    WideString text;
    text.Format(L"%.1f X ", static_cast<double>(zoom));
    return text;
}

WideString ModeCaption(const wchar_t* modeText) {
    WideString text;
    text.Format(L"Mode: %s", modeText);
    return text;
}

const wchar_t* RotatingTitle(int titleTick, int languageIndex) {
    for (const TitleText& title : kTitles) {
        if (title.tick == titleTick) return languageIndex == 1 ? title.english : title.german;
    }
    return nullptr;
}

int NextTitleTick(int titleTick) {
    const int next = titleTick + 1;
    return next > kLastTitleTick ? 0 : next;
}

wchar_t* ColorToHex(uint32_t colour, wchar_t* buffer) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    const uint32_t parts[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    for (int i = 0; i < 3; ++i) {
        buffer[2 * i] = kDigits[parts[i] >> 4];
        buffer[2 * i + 1] = kDigits[parts[i] & 0xF];
    }
    buffer[6] = 0;
    return buffer;
}

bool CapturePixel(const CaptureArea& capture, int x, int y, int& pixelX, int& pixelY) {
    // In 64 bits: a capture far from the origin must not overflow the difference.
    const int64_t dx = static_cast<int64_t>(x) - capture.left;
    const int64_t dy = static_cast<int64_t>(y) - capture.top;
    if (dx < 0 || dy < 0 || dx >= capture.width || dy >= capture.height) return false;
    pixelX = static_cast<int>(dx);
    pixelY = static_cast<int>(dy);
    return true;
}
