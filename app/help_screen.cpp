#include "app/help_screen.h"

#include "app/help_layout.h"
#include "platform/gdi_handles.h"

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
    constexpr UINT kFlags = DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS;
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text, -1, &rect, kFlags);
    SetTextColor(dc, RGB(255, 255, 255));
    rect.left += offset;
    rect.top += offset;
    DrawTextW(dc, text, -1, &rect, kFlags);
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

    const LOGFONTW logFont = HelpFont(width);
    UniqueFont font(CreateFontIndirectW(&logFont));
    // Without the font the text is drawn in the device context's current one.
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);

    RECT text = client;
    text.left += 30;
    text.top += 30;
    DrawShadowedText(dc, HelpText(), text, HelpShadowOffset(width));
}
