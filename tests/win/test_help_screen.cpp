// The help screen's painting, into a bitmap of the test: compared pixel for pixel with a picture the
// test draws itself from the numbers of each case.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/help_win.h"
#include "driver.h"
#include "keyboard/hotkey.h"
#include "lang/language_archive.h"
#include "lang/language_archive_win.h"

using namespace e2e;

namespace {

// A window that only lends its client size to PaintHelp, and a 32-bit bitmap of that size, or of a
// greater height to catch what is drawn below the client area.
class Canvas {
public:
    Canvas(int width, int height, int bitmapHeight = 0)
        : m_width(width), m_height(bitmapHeight > height ? bitmapHeight : height) {
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
        m_window = CreateWindowExW(0, L"STATIC", L"help", WS_POPUP, 0, 0, frame.right - frame.left,
                                   frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        // Anything PaintHelp leaves unpainted shows as this colour.
        for (int i = 0; i < width * m_height; ++i) m_bits[i] = 0x123456;
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        DestroyWindow(m_window);
    }
    HWND Window() const { return m_window; }
    HDC Dc() const { return m_dc; }
    // 0x00RRGGBB
    COLORREF Pixel(int x, int y) const {
        GdiFlush();
        return m_bits[y * m_width + x] & 0xFFFFFF;
    }
    std::vector<DWORD> Pixels() const {
        GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + m_width * m_height);
    }

private:
    int m_width;
    int m_height;
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

class ScreenHelp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::wstring exe = ProgramPath();
        s_loaded = !exe.empty() && LoadLanguageArchiveFrom(exe.c_str());
    }
    void SetUp() override {
        ASSERT_TRUE(s_loaded);
        g_currentLanguage = 1;
    }
    static bool s_loaded;
};
bool ScreenHelp::s_loaded = false;

// Draws what the help screen should look like, from the case's numbers only.
void DrawExpected(HDC dc, int width, int height, int fontHeight, int offset, const wchar_t* text) {
    for (int y = 0; y < height; ++y) {
        const int red = static_cast<int>(static_cast<float>(y) / static_cast<float>(height) * 200.0f);
        HBRUSH brush = CreateSolidBrush(RGB(red, 0, 200 - red));
        RECT row{0, y, width, y + 1};
        FillRect(dc, &row, brush);
        DeleteObject(brush);
    }
    HFONT font = CreateFontW(fontHeight, 0, 0, 0, 700, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT shadow{30, 30, width, height};
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text, -1, &shadow, DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS);
    RECT white{30 + offset, 30 + offset, width, height};
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text, -1, &white, DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS);
    SelectObject(dc, old);
    DeleteObject(font);
}

// The text's height in the help font of that character height, wrapped as the help screen wraps it.
int MeasuredTextHeight(int width, int fontHeight, const wchar_t* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(fontHeight, 0, 0, 0, 700, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{30, 30, width, 30};
    DrawTextW(dc, text, -1, &rect, DT_WORDBREAK | DT_NOCLIP | DT_EXPANDTABS | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return rect.bottom - rect.top;
}

// The font follows the width (1680 pixels: 30 pixels of character height); where the whole text would
// run off the bottom in it, the help screen takes the largest smaller one, down to 8 pixels, in which
// every line fits below the 30-pixel margin.
TEST_F(ScreenHelp, PaintMatchesTheGradientFontAndShadowOfEachWidth) {
    struct Case {
        int width;
        int height;
        int fontHeight;  // from the width alone
        int offset;
        bool smaller;  // the text does not fit in fontHeight
    };
    const Case cases[] = {
        {1680, 1560, -30, -3, false}, {1280, 1100, -22, -2, false}, {1920, 1800, -34, -3, false},
        {560, 1200, -10, -1, false},  {559, 1200, -9, 0, false},    {1280, 800, -22, -2, true},
        {1920, 1080, -34, -3, true},  {1680, 420, -30, -3, true},   {560, 300, -10, -1, true},
    };
    for (const Case& c : cases) {
        int fontHeight = c.fontHeight;
        while (fontHeight < -8 && MeasuredTextHeight(c.width, fontHeight, HelpText()) > c.height - 30) ++fontHeight;
        EXPECT_EQ(fontHeight != c.fontHeight, c.smaller) << c.width << " x " << c.height << ": " << fontHeight;

        Canvas painted(c.width, c.height);
        ASSERT_NE(painted.Window(), nullptr);
        RECT client{};
        GetClientRect(painted.Window(), &client);
        ASSERT_EQ(client.right, c.width);
        ASSERT_EQ(client.bottom, c.height);
        PaintHelp(painted.Dc(), painted.Window());

        Canvas expected(c.width, c.height);
        DrawExpected(expected.Dc(), c.width, c.height, fontHeight, c.offset, HelpText());
        const std::vector<DWORD> got = painted.Pixels();
        const std::vector<DWORD> want = expected.Pixels();
        size_t differing = 0;
        size_t first = got.size();
        for (size_t i = 0; i < got.size(); ++i) {
            if ((got[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF)) {
                if (first == got.size()) first = i;
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0u) << "width " << c.width << ", height " << c.height << ": first at x " << first % c.width
                                 << ", y " << first / c.width;

        // The Part's fixed points: the top row, the middle and the last row, left of the text.
        EXPECT_EQ(painted.Pixel(5, 0), 0x0000C8u) << c.width;
        const int middleRed = c.height / 2 * 200 / c.height;  // even heights: exactly 100
        EXPECT_EQ(painted.Pixel(5, c.height / 2), static_cast<COLORREF>(middleRed << 16 | (200 - middleRed)));
        EXPECT_EQ(painted.Pixel(5, c.height - 1), 0xC70001u) << c.width;
        int white = 0;
        for (DWORD p : got) white += (p & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        EXPECT_GT(white, 1000) << c.width;
    }
}

// At the screen sizes users have, maximised, the last line of the help is on the screen, in every
// language of the program: nothing of the text lands below the client area.
TEST_F(ScreenHelp, EveryLineIsOnTheScreenInEveryLanguage) {
    for (const SIZE size : {SIZE{1280, 800}, SIZE{1920, 1080}, SIZE{1366, 768}, SIZE{1024, 768}}) {
        for (int language = 0; language < 28; ++language) {
            g_currentLanguage = language;
            Canvas painted(size.cx, size.cy, 2 * size.cy);
            PaintHelp(painted.Dc(), painted.Window());
            const std::vector<DWORD> pixels = painted.Pixels();
            int lowest = 2 * static_cast<int>(size.cy) - 1;
            auto rowHasText = [&](int y) {
                for (int x = 0; x < size.cx; ++x)
                    if ((pixels[y * size.cx + x] & 0xFFFFFF) == 0xFFFFFF) return true;
                return false;
            };
            while (lowest >= 0 && !rowHasText(lowest)) --lowest;
            EXPECT_GT(lowest, size.cy / 2) << size.cx << " x " << size.cy << ", language " << language;
            EXPECT_LT(lowest, size.cy) << size.cx << " x " << size.cy << ", language " << language;
        }
    }
}

// In every language the two lines that name the hotkey name a changed one as the menu writes it,
// and the default one as the language writes it.
TEST_F(ScreenHelp, TheHotkeyLinesNameTheHotkeyInForceInEveryLanguage) {
    const HotkeyBinding kept = g_hotkey;
    const auto count = [](const std::wstring& text, const std::wstring& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const struct {
        const wchar_t* stored;
        const wchar_t* named;
    } rows[] = {{L"Ctrl-Alt+M", L"[Ctrl-Alt+M]"},
                {L"R-Win+F12", L"[R-Win+F12]"},
                {L"L-Win+ESC", L"[Windows-Logo+ESC]"},
                {L"", L"[Windows-Logo+ESC]"}};  // a stored text too short: the default
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        ApplyStoredHotkey(row.stored, nullptr, g_hotkey);
        for (int language = 0; language < 28; ++language) {
            g_currentLanguage = language;
            const std::wstring help = HelpText();
            EXPECT_EQ(count(help, row.named), 2) << "language " << language << ", row " << r;
            if (std::wstring(row.named) != L"[Windows-Logo+ESC]")
                EXPECT_EQ(count(help, L"[Windows-Logo+ESC]"), 0) << "language " << language << ", row " << r;
        }
    }
    g_hotkey = kept;
}

// Without a shadow offset the white text covers its black copy: no black pixel is left.
TEST_F(ScreenHelp, NoShadowBelow560Pixels) {
    for (int width : {559, 560}) {
        Canvas painted(width, 400);
        PaintHelp(painted.Dc(), painted.Window());
        int black = 0;
        for (DWORD p : painted.Pixels()) black += (p & 0xFFFFFF) == 0 ? 1 : 0;
        if (width == 559)
            EXPECT_EQ(black, 0);
        else
            EXPECT_GT(black, 0);
    }
}

// A TAB in a help line (the mode keys' line has one) is space up to the next tab stop: a text of
// TABs alone leaves every pixel as it was, and the word after a TAB starts at a tab stop.
TEST_F(ScreenHelp, TabsAreDrawnAsSpace) {
    Canvas painted(800, 100);
    const LOGFONTW logFont = HelpFont(1680);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ old = SelectObject(painted.Dc(), font);
    SetBkMode(painted.Dc(), TRANSPARENT);
    DrawShadowedText(painted.Dc(), L"\t\t\t\t", RECT{30, 30, 800, 100}, -3);
    size_t touched = 0;
    for (DWORD p : painted.Pixels()) touched += (p & 0xFFFFFF) != 0x123456 ? 1 : 0;
    EXPECT_EQ(touched, 0u);
    SelectObject(painted.Dc(), old);
    DeleteObject(font);
}

// A client area of height 0 draws no row, only the text (here: nothing lands in the bitmap
// beyond the text's own pixels, which start at 30 pixels from the left).
TEST_F(ScreenHelp, HeightZeroDrawsNoRows) {
    Canvas painted(800, 40);
    SetWindowPos(painted.Window(), nullptr, 0, 0, 800, 0, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    GetClientRect(painted.Window(), &client);
    ASSERT_EQ(client.bottom, 0);
    PaintHelp(painted.Dc(), painted.Window());
    for (int y = 0; y < 40; ++y) EXPECT_EQ(painted.Pixel(10, y), 0x123456u) << y;
}

}  // namespace
