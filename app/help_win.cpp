#include "app/help_win.h"

#include <algorithm>

#include "app/help.h"
#include "platform/gdi_handles.h"

namespace {

constexpr UINT kHelpTextFlags = DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS;

// The height the text takes in the font, wrapped at the rectangle's width; 0 without the font.
int TextHeight(HDC dc, const LOGFONTW& logFont, const wchar_t* text, RECT rect) {
    UniqueFont font(CreateFontIndirectW(&logFont));
    if (!font) return 0;
    SelectedObject selected(dc, font.get());
    rect.bottom = rect.top;
    DrawTextW(dc, text, -1, &rect, kHelpTextFlags | DT_CALCRECT);
    return rect.bottom - rect.top;
}

// A window's rectangle moved onto the work area of a monitor, kept whole where it fits.
RECT OntoWorkArea(RECT normal, const RECT& work) {
    const LONG w = std::min(normal.right - normal.left, work.right - work.left);
    const LONG h = std::min(normal.bottom - normal.top, work.bottom - work.top);
    LONG left = normal.left, top = normal.top;
    if (left + w > work.right) left = work.right - w;
    if (left < work.left) left = work.left;
    if (top + h > work.bottom) top = work.bottom - h;
    if (top < work.top) top = work.top;
    return RECT{left, top, left + w, top + h};
}

}  // namespace

void ShowHelpScreen(HWND window) {
    // A window is maximised on the monitor it lies on: one maximised elsewhere, shown or hidden, is
    // restored, put on the pointer's monitor and maximised there.
    POINT pointer{};
    GetCursorPos(&pointer);
    const HMONITOR here = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
    MONITORINFO target{};
    target.cbSize = sizeof(target);
    if (GetMonitorInfoW(here, &target) && MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST) != here) {
        if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);
        RECT normal{};
        GetWindowRect(window, &normal);
        normal = OntoWorkArea(normal, target.rcWork);
        SetWindowPos(window, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetFocus(window);
}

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
    logFont.lfHeight = HelpFontHeightToFit(width, height, [&](int fontHeight) {
        LOGFONTW measured = logFont;
        measured.lfHeight = fontHeight;
        return TextHeight(dc, measured, help, text);
    });
    UniqueFont font(CreateFontIndirectW(&logFont));
    // Without the font the text is drawn in the device context's current one.
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    DrawShadowedText(dc, help, text, HelpShadowOffset(width));
}
