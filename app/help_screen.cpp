#include "app/help_screen.h"

#include "app/help_layout.h"
#include "platform/gdi_handles.h"

namespace {

constexpr UINT kHelpTextFlags = DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS;
constexpr int kSmallestHelpFont = 8;  // pixels of character height

// The height the text takes in the font, wrapped at the rectangle's width.
int TextHeight(HDC dc, HFONT font, const wchar_t* text, RECT rect) {
    SelectedObject selected(dc, font);
    rect.bottom = rect.top;
    DrawTextW(dc, text, -1, &rect, kHelpTextFlags | DT_CALCRECT);
    return rect.bottom - rect.top;
}

}  // namespace

LOGFONTW HelpFont(int clientWidth) {
    LOGFONTW font{};
    font.lfHeight = HelpFontHeight(clientWidth);
    font.lfWeight = FW_BOLD;
    font.lfItalic = TRUE;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    return font;
}

void DrawShadowedText(HDC dc, const wchar_t* text, RECT rect, int offset) {
    // A TAB in a line (the mode keys' line has one) is drawn as space up to the next tab stop, not
    // as the font's box for it.
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text, -1, &rect, kHelpTextFlags);
    SetTextColor(dc, RGB(255, 255, 255));
    rect.left += offset;
    rect.top += offset;
    DrawTextW(dc, text, -1, &rect, kHelpTextFlags);
}

void PaintHelp(HDC dc, HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    // One opaque fill per pixel row; nothing is cached between paints.
    for (int y = 0; y < height; ++y) {
        const int red = HelpGradientRed(y, height);
        SetBkColor(dc, RGB(red, 0, 200 - red));
        RECT row{0, y, width, y + 1};
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    }

    RECT text = client;
    text.left += 30;
    text.top += 30;
    const wchar_t* help = HelpText();
    LOGFONTW logFont = HelpFont(width);
    UniqueFont font(CreateFontIndirectW(&logFont));
    // The font follows the width; where the whole text would then run off the bottom, it gets one
    // pixel smaller at a time until every line is on the screen.
    while (font && logFont.lfHeight < -kSmallestHelpFont && TextHeight(dc, font.get(), help, text) > height - 30) {
        ++logFont.lfHeight;
        font.reset(CreateFontIndirectW(&logFont));
    }
    // Without the font the text is drawn in the device context's current one.
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    DrawShadowedText(dc, help, text, HelpShadowOffset(width));
}
