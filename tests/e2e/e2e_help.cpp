// The help screen of the real program: shown maximised by command 32776, painted from its own
// window DC, repainted in the other language by the keys E and D.
#include <gtest/gtest.h>

#include <algorithm>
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
    // The white pixels of the readable part, as a pattern.
    std::vector<bool> TextPattern() const {
        std::vector<bool> pattern;
        for (COLORREF c : ScreenRect(Readable())) pattern.push_back(c == 0xFFFFFF);
        return pattern;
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

}  // namespace
