#include "app/help.h"

#include <iterator>

#include "keyboard/hotkey.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"

int HelpFontHeight(int clientWidth) { return static_cast<int>(clientWidth * -30.0 / 1680.0); }

int HelpFontHeightToFit(int clientWidth, int clientHeight, const std::function<int(int fontHeight)>& textHeight) {
    constexpr int kSmallest = -8;
    int height = HelpFontHeight(clientWidth);
    while (height < kSmallest && textHeight(height) > clientHeight - 30) ++height;
    return height;
}

int HelpShadowOffset(int clientWidth) { return static_cast<int>(clientWidth * -3.0 / 1680.0); }

int HelpGradientRed(int y, int height) {
    if (height <= 0) return 0;
    return static_cast<int>(static_cast<float>(y) / static_cast<float>(height) * 200.0f);
}

std::wstring HelpHotkeyLine(const wchar_t* text, const wchar_t* hotkey) {
    std::wstring line = text ? text : L"";
    if (!hotkey || !*hotkey || std::wstring(hotkey) == kDefaultHotkeyText) return line;
    // Every language writes the default hotkey in the same form, in square brackets.
    static constexpr wchar_t kNamed[] = L"[Windows-Logo+ESC]";
    const size_t at = line.find(kNamed);
    if (at != std::wstring::npos) line.replace(at, std::size(kNamed) - 1, L"[" + std::wstring(hotkey) + L"]");
    return line;
}

namespace {

// Appends to a fixed buffer, cutting what does not fit.
class HelpWriter {
public:
    explicit HelpWriter(wchar_t (&buffer)[kHelpTextUnits]) : m_buffer(buffer) { m_buffer[0] = 0; }
    void Add(const wchar_t* text) {
        for (; text && *text && m_length + 1 < kHelpTextUnits; ++text) m_buffer[m_length++] = *text;
        m_buffer[m_length] = 0;
    }
    void Line(const wchar_t* text) {
        Add(text);
        Add(L"\r\n");
    }

private:
    wchar_t (&m_buffer)[kHelpTextUnits];
    size_t m_length = 0;
};

}  // namespace

const wchar_t* BuildHelpText(wchar_t (&buffer)[kHelpTextUnits], const LanguageArchive& archive, int language,
                             const wchar_t* hotkey) {
    auto text = [&](int id) { return archive.Lookup(id, language); };
    HelpWriter out(buffer);
    out.Line(text(kTextHelpTagline));
    out.Line(text(kTextHelpPushTheButton));
    out.Add(L"\r\n");
    // The lines of later keys and rules, where the language (or a loaded translation made before
    // them) has them, each after the line it belongs to.
    auto optional = [&](int id) {
        if (!archive.Defines(id, language)) return;
        if (id == kTextHelpKeyboardFocus)
            out.Line(HelpHotkeyLine(text(id), hotkey).c_str());
        else
            out.Line(text(id));
    };
    auto after = [&](int id) {
        switch (id) {
            case kTextHelpLensKeys: optional(kTextHelpKeyboardFocus); break;
            case kTextHelpLensPlusMinus: optional(kTextHelpMainPlusMinus); break;
            case kTextHelpLensDigits: optional(kTextHelpQuarterZooms); break;
            case kTextHelpLensWindowSize: optional(kTextHelpCtrlHeld); break;
            case kTextHelpLensBitmap: optional(kTextHelpExport); break;
            default: break;
        }
    };
    for (int id = kTextHelpLensTitle; id <= kTextHelpLensWindowSize; ++id) {
        out.Line(text(id));
        after(id);
    }
    // No language of the archive has this text; without one the line would show the missing-text marker.
    if (archive.Defines(kTextHelpUnused, language)) out.Line(text(kTextHelpUnused));
    for (int id = kTextHelpLensPixel; id <= kTextHelpLensFullScreen; ++id) {
        out.Line(text(id));
        after(id);
    }
    for (int id : {kTextHelpColorFilter, kTextHelpSmoothing, kTextHelpFollow, kTextHelpShape, kTextHelpCrosshair,
                   kTextHelpPointer, kTextHelpDocked, kTextHelpViewSettings})
        optional(id);
    out.Add(L"\r\n");
    out.Line(text(kTextHelpAlways));
    out.Line(HelpHotkeyLine(text(kTextHelpHotkey), hotkey).c_str());
    optional(kTextHelpWindowsPlusMinus);
    optional(kTextHelpCtrlAltWheel);
    out.Add(L"\r\n");
    out.Line(text(kTextHelpWindowTitle));
    out.Line(text(kTextHelpWindowKeys));
    out.Add(L"\r\n");
    out.Line(text(kTextHelpWindowPosition));
    out.Add(L"\r\n");
    return buffer;
}

const wchar_t* HelpText() {
    static wchar_t buffer[kHelpTextUnits];
    return BuildHelpText(buffer, TheLanguageArchive(), g_currentLanguage, HotkeyInForce(g_hotkey).Chars());
}
