// What the main window and the lens answer to each message of their tables, in this process: the
// handler's own result, or none where the message goes on to DefWindowProcW. The results are
// those of the program's message tables; the effects are tested elsewhere.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "base/window_messages.h"
#include "driver.h"
#include "lang/language_archive.h"
#include "lang/text_catalogue.h"
#include "magnifier/lens.h"
#include "resources/resource.h"
#include "settings/settings_store.h"

namespace {

constexpr wchar_t kTestClass[] = L"OptivaneAnswersTest";

// Messages posted to the test's windows (the show command after creation, the tray's) and the
// quit request of WM_DESTROY: removed unhandled, so that no later test meets them.
void DropPosted() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

class ScreenMessageAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_folder = e2e::MakeTempFolder(L"answers");
        ASSERT_FALSE(m_folder.empty());
        lstrcpynW(SettingsPath, (m_folder + L"\\settings.ini").c_str(), 1024);
        m_savedLanguage = g_currentLanguage;

        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = MainWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kTestClass;
        RegisterClassExW(&wc);
    }
    void TearDown() override {
        if (g_lens.m_hwnd) {
            g_lens.Hide();
            g_lens.m_fullScreen = 0;
            g_lens.m_border = 1;
            g_lens.ApplyBorder();
            g_lens.Hide();
            g_lens.SetMode(0);
        }
        DropPosted();
        g_currentLanguage = m_savedLanguage;
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        e2e::RemoveTree(m_folder);
    }

    // A window of the main window's procedure; its creation makes the lens when there is none yet.
    HWND MainWindow() {
        HWND window = CreateWindowExW(0, kTestClass, L"main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        DropPosted();
        return window;
    }

    std::wstring m_folder;
    wchar_t m_savedPath[1024] = {};
    int m_savedLanguage = 0;
};

// Answer 0 of the handler itself, or none (DefWindowProcW).
constexpr LRESULT kDefault = -12345;

LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::optional<LRESULT> answer = AnswerMainWindowMessage(window, message, wParam, lParam);
    DropPosted();
    return answer ? *answer : kDefault;
}

TEST_F(ScreenMessageAnswers, MainWindowCommandsAnswerZeroOrGoOnToTheDefault) {
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(g_lens.m_hwnd, nullptr);
    // The address commands open their texts only when they are web addresses: not here.
    ASSERT_STRNE(GetLanguageText(kTextHomepageAddress), L"") << "archive state";

    struct Row {
        const char* what;
        unsigned id;
        LRESULT answer;
    };
    const Row rows[] = {
        // Twice each where the command toggles, so that the lens ends where it began.
        {"ID_SHOW_HIDE", 32773, kDefault},
        {"ID_SHOW_HIDE again", 32773, kDefault},
        {"ID_FULL_SCREEN", 32791, 0},
        {"ID_FULL_SCREEN again", 32791, 0},
        {"ID_WINDOW_BORDER", 32792, 0},
        {"ID_WINDOW_BORDER again", 32792, 0},
        {"ID_SET_MODE2", 32780, kDefault},
        {"ID_SET_MODE3", 32781, kDefault},
        {"ID_SET_MODE1", 32779, kDefault},
        {"ID_ZOOM_IN", 33102, kDefault},
        {"ID_ZOOM_OUT", 33103, kDefault},
        {"ID_LANGUAGE_FIRST + 1", 33001, kDefault},
        {"ID_LANGUAGE_LAST", 33100, kDefault},
        {"ID_HELP", 32776, kDefault},
        {"the accelerator without action", 104, kDefault},
        {"an id of no command", 40000, kDefault},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(Answer(window, WM_COMMAND, r.id, 0), r.answer) << "row " << i << " (" << r.what << ")";
    }
    g_lens.Hide();

    // The address commands answer 0 whatever their text is; the texts here are no addresses, so
    // nothing is opened.
    const char* addressRows[] = {"ID_HOMEPAGE", "ID_DONATE"};
    const unsigned addressIds[] = {32775, 32790};
    const int addressTexts[] = {kTextHomepageAddress, kTextDonateAddress};
    for (size_t i = 0; i < std::size(addressIds); ++i) {
        const wchar_t* text = GetLanguageText(addressTexts[i]);
        ASSERT_FALSE(text[0] == L'h' || text[0] == L'H') << addressRows[i];
        EXPECT_EQ(Answer(window, WM_COMMAND, addressIds[i], 0), 0) << addressRows[i];
    }
    DestroyWindow(window);
    DropPosted();
}

TEST_F(ScreenMessageAnswers, MainWindowMessagesOfItsTable) {
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    const UINT instanceMessage = RegisterWindowMessageW(L"Optivane");
    struct Row {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    const Row rows[] = {
        {"WM_PAINT", WM_PAINT, 0, 0, 0},
        {"WM_TIMER", WM_TIMER, 1, 0, 0},
        {"WM_CLOSE", WM_CLOSE, 0, 0, 0},
        {"tray callback, left press", WM_TRAY_CALLBACK, 0, WM_LBUTTONDOWN, 0},
        {"tray callback, other", WM_TRAY_CALLBACK, 0, WM_MOUSEMOVE, 0},
        // A key no table handles goes on to the lens keys and from there to the default.
        {"WM_KEYDOWN of an unused key", WM_KEYDOWN, VK_F24, 0, kDefault},
        {"InstanceMessage", instanceMessage, 0, 0, kDefault},
        {"WM_NULL", WM_NULL, 0, 0, kDefault},
        {"WM_SIZE", WM_SIZE, 0, 0, kDefault},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(Answer(window, r.message, r.wParam, r.lParam), r.answer) << "row " << i << " (" << r.what << ")";
    }
    g_lens.Hide();

    // The exit command goes on to the default after destroying the window.
    EXPECT_EQ(Answer(window, WM_COMMAND, 105, 0), kDefault) << "IDM_EXIT";
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ScreenMessageAnswers, LensAnswersOfItsTable) {
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(g_lens.m_hwnd, nullptr);
    g_lens.Hide();
    g_lens.SetMode(0);
    ASSERT_EQ(g_lens.Show(), 1);

    struct Row {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    const Row rows[] = {
        {"WM_SIZE", WM_SIZE, 0, 0, 0},
        {"WM_PAINT in mode 0", WM_PAINT, 0, 0, 1},
        {"WM_KEYDOWN of an unused key", WM_KEYDOWN, VK_F24, 0, 0},
        {"WM_COMMAND ID_LENS_ZOOM_IN", WM_COMMAND, 2222, 0, 0},
        {"WM_COMMAND ID_LENS_ZOOM_OUT", WM_COMMAND, 2221, 0, 0},
        {"WM_COMMAND of no lens command", WM_COMMAND, 32773, 0, 0},
        {"refresh timer 1000", WM_TIMER, 1000, 0, 1},
        {"caption timer 11234", WM_TIMER, 11234, 0, 0},
        {"other timer", WM_TIMER, 77, 0, 0},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, 0, 1},
        {"WM_MOUSEWHEEL", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, 0},
        {"WM_VSCROLL", WM_VSCROLL, SB_LINEDOWN, 0, 0},
        {"WM_HSCROLL", WM_HSCROLL, SB_LINEUP, 0, 0},
        {"WM_RBUTTONDOWN", WM_RBUTTONDOWN, 0, 0, 0},
        {"WM_NULL", WM_NULL, 0, 0, 0},
        {"WM_CLOSE", WM_CLOSE, 0, 0, 1},
        {"WM_DESTROY", WM_DESTROY, 0, 0, 1},
        {"WM_LENS_SET_MODE 0", WM_LENS_SET_MODE, 0, 0, 0},
        {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(g_lens.OnMessage(r.message, r.wParam, r.lParam), r.answer) << "row " << i << " (" << r.what << ")";
    }

    // WM_SETCURSOR answers 1 where the lens shows its cross cursor, else 0.
    const int savedCross = g_crossCursor;
    for (int cross : {1, 0}) {
        g_crossCursor = cross;
        EXPECT_EQ(g_lens.OnMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(g_lens.m_hwnd), HTCLIENT), cross)
            << "cross cursor " << cross;
    }
    g_crossCursor = savedCross;
    g_lens.Hide();
    DestroyWindow(window);
}

}  // namespace
