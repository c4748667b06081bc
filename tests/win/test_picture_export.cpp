// The picture export of the real lens: the system's Save dialog driven from a second thread, the
// written JPEG or PNG decoded with GDI+ and measured; the overlay beside the program; failed writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "magnification_lens.h"
#include "magnifier/lens.h"
#include "magnifier/picture_file_win.h"
#include "magnifier/screen_source.h"
#include "one_lens.h"
#include "platform/gdiplus_api.h"
#include "platform/gdiplus_process.h"

namespace {

using namespace std::chrono_literals;
using e2e::FolderEntries;
using e2e::PreparedFolder;
namespace Flat = Gdiplus::DllExports;

// A decoded picture file, as 0x00RRGGBB pixels.
struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture Decode(const std::wstring& path) {
    Picture p;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Flat::GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok) return p;
    Flat::GdipGetImageWidth(bitmap, &p.width);
    Flat::GdipGetImageHeight(bitmap, &p.height);
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (UINT y = 0; y < p.height; ++y) {
        for (UINT x = 0; x < p.width; ++x) {
            Gdiplus::ARGB c = 0;
            Flat::GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y), &c);
            p.pixels[static_cast<size_t>(y) * p.width + x] = c & 0xFFFFFF;
        }
    }
    Flat::GdipDisposeImage(bitmap);
    return p;
}

int Luma(uint32_t c) {
    return static_cast<int>((((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A visible top-level dialog of this process: the Save dialog.
HWND FindOwnDialog() {
    struct Search {
        DWORD pid;
        HWND found;
    } search{GetCurrentProcessId(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            wchar_t cls[16] = {};
            GetClassNameW(window, cls, 16);
            if (pid == s->pid && std::wstring(cls) == L"#32770" && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The control of the dialog's thread that has the keyboard focus, once it lies in the dialog.
HWND FocusIn(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
    return info.hwndFocus && IsChild(dialog, info.hwndFocus) ? info.hwndFocus : nullptr;
}

void PostKey(HWND control, WORD key) {
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    PostMessageW(control, WM_KEYDOWN, key, static_cast<LPARAM>(1 | scan << 16));
    PostMessageW(control, WM_KEYUP, key, static_cast<LPARAM>(1 | scan << 16 | 0xC0000000u));
}

// Answers the Save dialog from a second thread, as a person would at the keyboard: types a name into
// the control that has the focus and presses Enter, or presses Esc when the name is empty. The keys
// go to the dialog's own message queue, so that a window of another program that takes the
// foreground meanwhile does not receive them.
class DialogAnswer {
public:
    // filter: the file type to pick first (1 JPG, 2 PNG), 0 to leave the dialog's own.
    explicit DialogAnswer(std::wstring name, int filter = 0) : m_name(std::move(name)), m_filter(filter) {
        m_thread = std::thread([this] { Run(); });
    }
    ~DialogAnswer() { m_thread.join(); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    bool Seen() const { return m_seen; }

private:
    void Run() {
        HWND dialog = nullptr;
        if (!e2e::WaitFor([&] { return (dialog = FindOwnDialog()) != nullptr; }, 30s)) return;
        m_seen = true;
        HWND focus = nullptr;
        e2e::WaitFor([&] { return (focus = FocusIn(dialog)) != nullptr; }, 10s);
        if (!focus) focus = dialog;
        if (m_filter > 0) {
            // The file type box, as a person picks an entry of it.
            HWND types = GetDlgItem(dialog, 0x470);
            SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(m_filter - 1), 0);
            for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK}) {
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, note), reinterpret_cast<LPARAM>(types));
            }
        }
        for (wchar_t c : m_name) PostMessageW(focus, WM_CHAR, c, 1);
        PostKey(focus, m_name.empty() ? VK_ESCAPE : VK_RETURN);
        // Should the keys have gone astray, the dialog is closed after all and the test fails on
        // what it finds, instead of hanging.
        if (!e2e::WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20s)) {
            m_seen = false;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }

    std::wstring m_name;
    int m_filter = 0;
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};

// A plain window of one colour over the whole screen, under the lens.
class ColourWindow {
public:
    explicit ColourWindow(COLORREF colour) : m_brush(CreateSolidBrush(colour)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = m_brush;
        wc.lpszClassName = L"ExportTestColour";
        UnregisterClassW(wc.lpszClassName, wc.hInstance);
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                   GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                   wc.hInstance, nullptr);
        UpdateWindow(m_window);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    ~ColourWindow() {
        DestroyWindow(m_window);
        DeleteObject(m_brush);
    }
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;

private:
    HBRUSH m_brush;
    HWND m_window = nullptr;
};

constexpr COLORREF kDark = RGB(20, 30, 120);  // luma 34

// Until the windows of this thread have repainted what the last dialog covered: the still picture
// of the next Show is taken from the screen as it is.
void WaitForDarkUnderLens(int cx, int cy) {
    const COLORREF want = 0x141E78;  // kDark as the screen reads it
    e2e::WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            for (int y = 400 - cy / 2; y < 400 + cy / 2; y += 25) {
                for (int x = 640 - cx / 2; x < 640 + cx / 2; x += 25) {
                    if (e2e::ScreenPixel(x, y) != want) return false;
                }
            }
            return true;
        },
        5000ms);
}

// The lens of the given size, in mode 0 over the screen as it is, and then the export, answered
// with `name` (empty: cancelled). False when the dialog never came. `dark`: first wait until the
// dark window shows under the lens.
// `filter`: the file type picked in the dialog (0: left as it comes). `shown`: receives the lens
// window's pixels on the screen (0x00RRGGBB, row by row) just before the key T.
bool ExportLens(int cx, int cy, const std::wstring& name, bool dark = true, int filter = 0,
                std::vector<COLORREF>* shown = nullptr) {
    g_lens.Hide();
    if (dark) WaitForDarkUnderLens(cx, cy);
    ChangeLensSettings([&](LensSettings& s) { s.fullScreen = 0; });
    g_lens.SetMode(0);
    ChangeLensSettings([&](LensSettings& s) {
        s.cx = cx;
        s.cy = cy;
    });
    SetCursorPos(640, 400);
    if (g_lens.Show() != 1) return false;
    g_lens.Tick(0);
    if (shown) {
        RECT lens{};
        GetWindowRect(g_lens.Window(), &lens);
        // Until the lens has painted over the pattern at its centre.
        const int cxm = (lens.left + lens.right) / 2, cym = (lens.top + lens.bottom) / 2;
        e2e::WaitFor(
            [&] {
                UpdateWindow(g_lens.Window());
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
                return e2e::ScreenPixel(cxm + 7, cym + 3) != e2e::PatternColor(cxm + 7, cym + 3);
            },
            5000ms);
        *shown = e2e::ScreenRect(lens);
    }
    DialogAnswer answer(name, filter);
    // The lens's key T, as a person starts the export.
    EXPECT_EQ(g_lens.OnKey('T'), 1);
    return answer.Seen();
}

TEST(ScreenPictureExport, TheLensPictureFitsTheThumbnailOnWhite) {
    ASSERT_NE(EnsureLens(), nullptr);
    ColourWindow dark(kDark);
    const std::wstring folder = e2e::MakeTempFolder(L"export-fit");
    const struct {
        int cx, cy;
        int left, top, right, bottom;  // where the picture lies; white around it
    } cases[] = {
        {600, 150, 0, 69, 250, 131},  // rows 69 to 130
        // The lens is never narrower than 250; 250 x 500 fits as 200 x 400 does: columns 75 to 174.
        {250, 500, 75, 0, 175, 200},
        {500, 400, 0, 0, 250, 200},  // fills the thumbnail
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::wstring name = folder + L"\\fit" + std::to_wstring(i);  // no extension: ".jpg" is added
        ASSERT_TRUE(ExportLens(c.cx, c.cy, name)) << "row " << i;
        EXPECT_EQ(g_lens.Visible(), 0) << "row " << i << ": the lens stays hidden";
        EXPECT_FALSE(IsWindowVisible(g_lens.Window())) << "row " << i;
        EXPECT_FALSE(Exists(name)) << "row " << i;
        const Picture p = Decode(name + L".jpg");
        ASSERT_EQ(p.width, 250u) << "row " << i;
        ASSERT_EQ(p.height, 200u) << "row " << i;
        // Along the middle column and the middle row (away from any overlay in the corner), with
        // room for the JPEG's softening: two pixels from each edge of the picture.
        for (int y = 0; y < 200; ++y) {
            const int luma = Luma(p.at(125, y));
            if (y >= c.top + 2 && y < c.bottom - 2) EXPECT_LT(luma, 80) << "row " << i << " y " << y;
            if (y < c.top - 2 || y >= c.bottom + 2) EXPECT_GT(luma, 215) << "row " << i << " y " << y;
        }
        for (int x = 0; x < 250; ++x) {
            const int luma = Luma(p.at(x, 100));
            if (x >= c.left + 2 && x < c.right - 2) EXPECT_LT(luma, 80) << "row " << i << " x " << x;
            if (x < c.left - 2 || x >= c.right + 2) EXPECT_GT(luma, 215) << "row " << i << " x " << x;
        }
        // The edges themselves: the first and last picture rows are darker than the white next to them.
        if (c.top > 0) EXPECT_LT(Luma(p.at(125, c.top)) + 60, Luma(p.at(125, c.top - 1))) << "row " << i;
        if (c.bottom < 200) EXPECT_LT(Luma(p.at(125, c.bottom - 1)) + 60, Luma(p.at(125, c.bottom))) << "row " << i;
        if (c.left > 0) EXPECT_LT(Luma(p.at(c.left, 100)) + 60, Luma(p.at(c.left - 1, 100))) << "row " << i;
        if (c.right < 250) EXPECT_LT(Luma(p.at(c.right - 1, 100)) + 60, Luma(p.at(c.right, 100))) << "row " << i;
    }
    // Names the dialog hands back with an extension of their own.
    const struct {
        const wchar_t* typed;
        const wchar_t* written;
    } names[] = {{L"upper.JPG", L"upper.JPG"}, {L"other.jpeg", L"other.jpeg.jpg"}};
    for (const auto& n : names) {
        ASSERT_TRUE(ExportLens(600, 150, folder + L"\\" + n.typed));
        EXPECT_EQ(Decode(folder + L"\\" + n.written).width, 250u) << "typed " << std::string(n.typed, n.typed + 5);
    }
    EXPECT_EQ(FolderEntries(folder).size(), 5u);
    e2e::RemoveTree(folder);
}

// With the Magnification control (the stand-in library, in a test run of its own) the export
// takes its picture of the source once, through the screen source: the colour under the lens, not
// a black picture.
// A screen of one colour that leaves the lens out, as a Windows screen copy does.
class OneColourSource final : public ScreenSource {
public:
    explicit OneColourSource(COLORREF colour) {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        m_bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        m_previous = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, w, h};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
        SetWindowOrgEx(m_dc, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), nullptr);
    }
    ~OneColourSource() override {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    OneColourSource(const OneColourSource&) = delete;
    OneColourSource& operator=(const OneColourSource&) = delete;
    HDC Open() override { return m_dc; }
    void Close(HDC) override {}
    bool ShowsLayeredWindows() const override { return false; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

TEST(MagnificationScreenExport, TheControlsPictureIsExported) {
    ASSERT_NE(EnsureLensWithMagnification(), nullptr);
    // A red screen source that leaves the lens out, over a dark blue screen.
    constexpr COLORREF kRed = RGB(200, 60, 40);
    OneColourSource redSource(kRed);
    ColourWindow screen(kDark);
    const COLORREF screenPixel = 0x141E78;  // kDark as the screen reads it
    const std::wstring folder = e2e::MakeTempFolder(L"export-mag");
    g_lens.SetScreenSource(&redSource);
    for (int mode : {1, 2}) {
        g_lens.Hide();
        e2e::WaitFor(
            [&] {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
                return e2e::ScreenPixel(640, 400) == screenPixel;
            },
            5000ms);
        ChangeLensSettings([&](LensSettings& s) {
            s.fullScreen = 0;
            s.cx = 600;
            s.cy = 150;
        });
        g_lens.SetMode(mode);
        ASSERT_TRUE(g_lens.MagnificationActive());
        SetCursorPos(640, 400);
        ASSERT_EQ(g_lens.Show(), 1);
        g_lens.Tick(0);
        const std::wstring name = folder + L"\\mode" + std::to_wstring(mode) + L".jpg";
        {
            DialogAnswer answer(name);
            EXPECT_EQ(g_lens.OnKey('T'), 1);
            ASSERT_TRUE(answer.Seen()) << "mode " << mode;
        }
        const Picture p = Decode(name);
        ASSERT_EQ(p.width, 250u) << "mode " << mode;
        // The middle of the picture (rows 69 to 130 of the thumbnail), within the JPEG's softening.
        for (int x = 10; x < 240; x += 20) {
            const uint32_t c = p.at(x, 100);
            EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 200, 24) << "mode " << mode << " x " << x;
            EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 60, 24) << "mode " << mode << " x " << x;
            EXPECT_NEAR(static_cast<int>(c & 0xFF), 40, 24) << "mode " << mode << " x " << x;
        }
    }
    g_lens.Hide();
    g_lens.SetScreenSource(nullptr);
    g_lens.SetMode(0);
    e2e::RemoveTree(folder);
}

TEST(ScreenPictureExport, ACancelledDialogWritesNothing) {
    ASSERT_NE(EnsureLens(), nullptr);
    const std::wstring folder = e2e::MakeTempFolder(L"export-cancel");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(folder.c_str());  // where a picture of an empty name would go
    ASSERT_TRUE(ExportLens(600, 150, L"", false));
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(g_lens.Visible(), 0);
    EXPECT_TRUE(FolderEntries(folder).empty());
    e2e::RemoveTree(folder);
}

// Until the pattern window has repainted what the last dialog covered.
void WaitForPattern() {
    e2e::WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            for (int y = 250; y < 550; y += 23) {
                for (int x = 300; x < 980; x += 29) {
                    if (e2e::ScreenPixel(x, y) != e2e::PatternColor(x, y)) return false;
                }
            }
            return true;
        },
        5000ms);
}

TEST(ScreenPictureExport, APngHoldsTheLensPictureAtItsFullSizePixelForPixel) {
    ASSERT_NE(EnsureLens(), nullptr);
    const int border = g_lens.Settings().border;
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.border = 0; });  // the picture is the whole window
    g_lens.ApplyBorder();
    g_lens.Hide();
    e2e::PatternWindow pattern(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    const std::wstring folder = e2e::MakeTempFolder(L"export-png");
    const struct {
        const wchar_t* typed;
        int filter;  // the file type picked: 0 left at JPG, 2 PNG
        int colorFilter;
        const wchar_t* written;
    } cases[] = {
        {L"typed.PNG", 0, 0, L"typed.PNG"},  // a name ending in ".png" under the JPG type
        {L"picked", 2, 1, L"picked.png"},    // the PNG type picked, inverted colours on
    };
    for (const auto& c : cases) {
        const std::string row(c.typed, c.typed + 5);
        g_lens.SetColorFilter(c.colorFilter);
        WaitForPattern();
        std::vector<COLORREF> shown;
        ASSERT_TRUE(ExportLens(600, 150, folder + L"\\" + c.typed, false, c.filter, &shown)) << row;
        const Picture p = Decode(folder + L"\\" + c.written);
        ASSERT_EQ(p.width, 600u) << row;
        ASSERT_EQ(p.height, 150u) << row;
        ASSERT_EQ(shown.size(), p.pixels.size()) << row;
        int differ = 0;
        std::string first;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != p.pixels[i] && differ++ == 0) {
                first = "at (" + std::to_string(i % 600) + "," + std::to_string(i / 600) + ") the lens showed " +
                        std::to_string(shown[i]) + ", the file has " + std::to_string(p.pixels[i]);
            }
        }
        EXPECT_EQ(differ, 0) << row << ": " << first;
        // The lens showed the enlarged pattern, not the screen as it is.
        RECT lens{};
        GetWindowRect(g_lens.Window(), &lens);
        int asUnder = 0;
        for (int x = 0; x < 600; ++x) asUnder += shown[75 * 600 + x] == e2e::PatternColor(lens.left + x, lens.top + 75);
        EXPECT_LT(asUnder, 60) << row;
    }
    EXPECT_EQ(FolderEntries(folder).size(), 2u);
    g_lens.SetColorFilter(0);
    g_lens.Hide();
    ChangeLensSettings([&](LensSettings& s) { s.border = border; });
    g_lens.ApplyBorder();
    g_lens.Hide();
    e2e::RemoveTree(folder);
}

// A 250 x 200 PNG, transparent but for an opaque magenta square at its top left corner.
bool WriteOverlay(const std::wstring& path) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Flat::GdipCreateBitmapFromScan0(250, 200, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok)
        return false;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 250; ++x) Flat::GdipBitmapSetPixel(bitmap, x, y, x < 30 && y < 30 ? 0xFFFF00FF : 0);
    }
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    const bool ok = Flat::GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr) == Gdiplus::Ok;
    Flat::GdipDisposeImage(bitmap);
    return ok;
}

bool Magenta(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) > 200; }

// Two exports in a copy of this test program in a folder of its own, "water.png" placed beside
// it between them. (A loaded overlay stays open until the process ends, so it could not be removed
// from beside this program again.)
TEST(ScreenPictureExport, AnOverlayPlacedBesideACopyOfTheProgramIsUsedByItsNextExport) {
    if (!std::getenv("OPTIVANE_OVERLAY_COPY")) {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        const std::wstring folder = e2e::MakeProgramFolder(L"export-overlay");
        const std::wstring copy = folder + L"\\win_tests.exe";
        ASSERT_TRUE(CopyFileW(module, copy.c_str(), FALSE));
        SetEnvironmentVariableW(L"OPTIVANE_OVERLAY_COPY", L"1");
        e2e::Process run;
        const bool started =
            run.Start(copy, L"--gtest_filter=ScreenPictureExport.AnOverlayPlacedBesideACopyOfTheProgram*");
        SetEnvironmentVariableW(L"OPTIVANE_OVERLAY_COPY", nullptr);
        ASSERT_TRUE(started);
        EXPECT_EQ(run.WaitExit(180s), 0) << "the copy's own test failed (its output is above)";
        e2e::RemoveTree(folder);
        return;
    }
    ASSERT_NE(EnsureLens(), nullptr);
    ColourWindow dark(kDark);
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring overlay = module;
    overlay = overlay.substr(0, overlay.rfind(L'\\') + 1) + L"water.png";
    ASSERT_FALSE(Exists(overlay));
    const std::wstring folder = overlay.substr(0, overlay.rfind(L'\\'));

    ASSERT_TRUE(ExportLens(600, 150, folder + L"\\before.jpg"));
    Picture p = Decode(folder + L"\\before.jpg");
    ASSERT_EQ(p.width, 250u);
    EXPECT_GT(Luma(p.at(15, 15)), 215) << "no overlay: the white band";

    ASSERT_TRUE(WriteOverlay(overlay));
    ASSERT_TRUE(ExportLens(600, 150, folder + L"\\after.jpg"));
    p = Decode(folder + L"\\after.jpg");
    ASSERT_EQ(p.width, 250u);
    EXPECT_TRUE(Magenta(p.at(15, 15))) << std::hex << p.at(15, 15);
    // Its transparent part leaves the picture as it was.
    EXPECT_GT(Luma(p.at(125, 40)), 215);
    EXPECT_LT(Luma(p.at(125, 100)), 80);
}

// A noisy 250 x 200 picture in the export library: its JPEG file is tens of kilobytes.
bool NoisyPicture() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 250;
    info.bmiHeader.biHeight = 200;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    uint32_t seed = 12345;
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < 250 * 200; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = seed >> 8;
    }
    const bool ok = g_exportLibrary.FromBitmap(bitmap) == 0;
    DeleteObject(bitmap);
    return ok;
}

std::string ReadAll(const std::wstring& path) { return e2e::ReadFileBytes(path); }

TEST(PictureFile, AWrittenPictureTakesItsNameWholeAndLeavesNothingElse) {
    ASSERT_TRUE(NoisyPicture());
    const std::wstring folder = e2e::MakeTempFolder(L"picture-file");
    const std::wstring target = folder + L"\\lens.jpg";
    {
        HANDLE old = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(old, "old", 3, &written, nullptr);
        CloseHandle(old);
    }
    EXPECT_TRUE(WritePictureFile(g_exportLibrary, target.c_str()));
    const std::vector<std::wstring> entries = FolderEntries(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], L"lens.jpg");
    EXPECT_EQ(Decode(target).width, 250u) << "the older file is replaced";
    e2e::RemoveTree(folder);
}

TEST(PictureFile, AFullDiskLeavesTheOlderFileAsItWasAndNoPartOfTheNewOne) {
    const std::wstring folder = PreparedFolder("OPTIVANE_FULL_VOLUME");
    ULARGE_INTEGER free{};
    if (folder.empty() || !GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) || free.QuadPart > 16384 ||
        !Exists(folder + L"\\old.jpg")) {
        GTEST_SKIP() << "no small file system prepared";
    }
    ASSERT_TRUE(NoisyPicture());  // far more than the volume's room as JPEG, and more so as PNG
    const std::string before = ReadAll(folder + L"\\old.jpg");
    const struct {
        const wchar_t* name;
        PictureFormat format;
    } cases[] = {
        {L"\\old.jpg", PictureFormat::Jpg}, {L"\\old.jpg", PictureFormat::Png}, {L"\\new.png", PictureFormat::Png}};
    for (const auto& c : cases) {
        const std::string row(c.name + 1, c.name + 8);
        EXPECT_FALSE(WritePictureFile(g_exportLibrary, (folder + c.name).c_str(), c.format)) << row;
        EXPECT_EQ(ReadAll(folder + L"\\old.jpg"), before) << row;
        const std::vector<std::wstring> entries = FolderEntries(folder);
        ASSERT_EQ(entries.size(), 1u) << row << ": no temporary file is left";
        EXPECT_EQ(entries[0], L"old.jpg") << row;
    }
}

TEST(PictureFile, AReadOnlyFolderLeavesNoFile) {
    const std::wstring folder = PreparedFolder("OPTIVANE_LOCKED_FOLDER");
    if (folder.empty() || !FolderEntries(folder).empty()) GTEST_SKIP() << "no locked folder prepared";
    const std::wstring probe = folder + L"\\probe";
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        DeleteFileW(probe.c_str());
        GTEST_SKIP() << "the prepared folder takes new files";
    }
    ASSERT_TRUE(NoisyPicture());
    EXPECT_FALSE(WritePictureFile(g_exportLibrary, (folder + L"\\lens.jpg").c_str()));
    EXPECT_TRUE(FolderEntries(folder).empty());
}

}  // namespace
