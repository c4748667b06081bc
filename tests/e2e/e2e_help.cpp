// The help screen of the real program: shown maximised by command 32776, painted from its own
// window DC, repainted in the other language by the keys E and D.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"help");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"lng", L"1", m_ini.c_str()));
        ASSERT_TRUE(m_app.Start(ProgramPath(), L"-bg \"ini_path=" + m_ini + L"\""));
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 10s);
        ASSERT_NE(m_main, nullptr);
        PostCommand(m_main, 32776);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(m_main) && IsZoomed(m_main); }, 10s));
        RECT client{};
        GetClientRect(m_main, &client);
        m_width = client.right;
        m_height = client.bottom;
        ASSERT_GT(m_width, 600);
        ASSERT_GT(m_height, 300);
    }
    void TearDown() override {
        if (m_app.Running()) {
            PostCommand(m_main, 105);
            m_app.WaitExit(10s);
        }
        RemoveTree(m_folder);
    }
    // The part of the client area that is on the screen. Without a window manager Wine may keep the
    // window's old size on the screen while its client rectangle says maximised: only that part
    // can be read.
    RECT Readable() const {
        POINT origin{0, 0};
        ClientToScreen(m_main, &origin);
        const RECT outer = WindowRect(m_main);
        return RECT{origin.x, origin.y, std::min<LONG>(outer.right, origin.x + m_width) - 4,
                    std::min<LONG>(outer.bottom, origin.y + m_height) - 4};
    }
    // A background colour of the help screen: green 0, red and blue adding up to 200.
    static bool IsGradient(COLORREF c) { return (c & 0xFF00) == 0 && (c >> 16) + (c & 0xFF) == 200; }
    bool Painted() const {
        const RECT r = Readable();
        return IsGradient(ScreenPixel(r.left + 5, r.top + 40)) && IsGradient(ScreenPixel(r.left + 5, r.bottom - 20));
    }
    // The white pixels of the readable part, as a pattern; from row `top` on.
    std::vector<bool> TextPattern(int top = 0) const {
        RECT r = Readable();
        r.top += top;
        std::vector<bool> pattern;
        for (COLORREF c : ScreenRect(r)) pattern.push_back(c == 0xFFFFFF);
        return pattern;
    }
    // Where the text is drawn: from 30 rows down, its white copy up to 3 rows above that. Wine's
    // notification icons show as small windows at the screen's top left, above it.
    static constexpr int kTextTop = 26;

    // Where a pattern differs from the screen's: how many pixels, within which rows and columns.
    std::string Differences(const std::vector<bool>& before) const {
        const std::vector<bool> now = TextPattern(kTextTop);
        const RECT r = Readable();
        const int w = r.right - r.left;
        if (now.size() != before.size() || w <= 0) return "another size";
        int n = 0;
        RECT box{w, static_cast<LONG>(now.size()), -1, -1};
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) continue;
            ++n;
            const LONG x = static_cast<LONG>(i % w), y = static_cast<LONG>(i / w);
            box = RECT{std::min(box.left, x), std::min(box.top, y + kTextTop), std::max(box.right, x),
                       std::max(box.bottom, y + kTextTop)};
        }
        if (n == 0) return "no pixel differs";
        return std::to_string(n) + " pixels in columns " + std::to_string(box.left) + ".." + std::to_string(box.right) +
               ", rows " + std::to_string(box.top) + ".." + std::to_string(box.bottom);
    }

    std::wstring m_folder;
    std::wstring m_ini;
    Process m_app;
    HWND m_main = nullptr;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(Help, MaximisedWindowShowsTheGradientAndWhiteText) {
    ASSERT_TRUE(WaitFor([&] { return Painted(); }, 10s, 50ms));
    // Left of the text: the gradient, from blue at the top towards red further down.
    const RECT r = Readable();
    int previousRed = -1;
    for (int y = r.top + 40; y < r.bottom - 20; y += 10) {
        const COLORREF c = ScreenPixel(r.left + 5, y);
        EXPECT_TRUE(IsGradient(c)) << "y " << y << ": " << std::hex << c;
        EXPECT_GE(static_cast<int>(c >> 16), previousRed) << "y " << y;
        previousRed = static_cast<int>(c >> 16);
    }
    EXPECT_GT(previousRed, 0);
    int white = 0;
    for (bool w : TextPattern()) white += w ? 1 : 0;
    EXPECT_GT(white, 500);
    EXPECT_EQ(GetForegroundWindow(), m_main);
}

// E writes "lng" 1 and repaints in English, D writes 0 and repaints in German.
TEST_F(Help, KeysEAndDRepaintInEnglishAndGerman) {
    ASSERT_TRUE(WaitFor([&] { return Painted(); }, 10s, 50ms));
    SetForegroundWindow(m_main);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == m_main; }, 5s));
    const std::vector<bool> english = TextPattern();

    // The keys are read by their physical state: each is held until the program has acted on it.
    KeyDown('D');
    EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"lng") == L"0"; }, 10s));
    KeyUp('D');
    std::vector<bool> german;
    EXPECT_TRUE(WaitFor(
        [&] {
            german = TextPattern();
            return german != english;
        },
        10s, 100ms));

    KeyDown('E');
    EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"lng") == L"1"; }, 10s));
    KeyUp('E');
    EXPECT_TRUE(WaitFor([&] { return TextPattern() == english; }, 10s, 100ms));
}

// A hotkey chosen in the hotkey dialog is named by the help screen's lines of the hotkey at once;
// the default chosen again brings back the texts as they were.
TEST_F(Help, TheHotkeyLinesFollowTheHotkeyChosenInTheDialog) {
    ASSERT_TRUE(WaitFor([&] { return Painted(); }, 10s, 50ms));
    const std::vector<bool> original = TextPattern(kTextTop);
    const struct {
        int modifier;  // list positions of the dialog
        int key;
        const wchar_t* stored;
        bool asBefore;
    } rows[] = {{2, 12, L"Ctrl-Alt+M", false}, {0, 50, L"L-Win+ESC", true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        PostCommand(m_main, 32777);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindowOf(L"#32770", m_app.Id())) && IsVisible(dialog); }, 10s))
            << "row " << i;
        DialogGuard closed(m_app.Id());
        SendDlgItemMessageW(dialog, 1002, CB_SETCURSEL, static_cast<WPARAM>(rows[i].modifier), 0);
        SendDlgItemMessageW(dialog, 1003, CB_SETCURSEL, static_cast<WPARAM>(rows[i].key), 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10s)) << "row " << i;
        EXPECT_EQ(ReadIni(m_ini, L"Program", L"hk_new"), rows[i].stored) << "row " << i;
        EXPECT_TRUE(WaitFor(
            [&] {
                if (!Painted()) return false;
                return (TextPattern(kTextTop) == original) == rows[i].asBefore;
            },
            10s, 100ms))
            << "row " << i << ": " << Differences(original);
    }
}

}  // namespace
