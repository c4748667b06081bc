// The picture export of the real program as a user meets it: the folder the Save dialog opens in,
// the name it suggests and where it stands; and that the exported and the copied pictures hold what
// the lens magnifies without its overlays (the crosshair and the pointer).
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "platform/gdiplus_api.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773;
constexpr int kFileTypes = 0x470;  // the dialog's file type box
constexpr int kLookIn = 0x471;     // its folder box

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring PicturesFolder() {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// The last part of a folder path, as the dialog's folder box names it.
std::wstring Leaf(const std::wstring& folder) { return folder.substr(folder.find_last_of(L'\\') + 1); }

// The selected entry of a combo box of another process.
std::wstring ComboText(HWND combo) {
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    wchar_t text[512] = {};
    if (at >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < 512)
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

// The text of a control of another process (its window title is not its text).
std::wstring ControlText(HWND control) {
    wchar_t text[512] = {};
    SendMessageW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// A local time as 100-nanosecond units, to compare.
long long Ticks(const SYSTEMTIME& t) {
    FILETIME f{};
    SystemTimeToFileTime(&t, &f);
    return static_cast<long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
}

// The time a suggested name "Optivane YYYY-MM-DD HH.MM.SS" holds; false when it is not of that form.
bool TimeOfName(const std::wstring& name, SYSTEMTIME& t) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    wchar_t rest = 0;
    if (name.size() != 28 ||
        std::swscanf(name.c_str(), L"Optivane %4d-%2d-%2d %2d.%2d.%2d%lc", &y, &mo, &d, &h, &mi, &s, &rest) != 6)
        return false;
    t = SYSTEMTIME{static_cast<WORD>(y),  static_cast<WORD>(mo), 0, static_cast<WORD>(d), static_cast<WORD>(h),
                   static_cast<WORD>(mi), static_cast<WORD>(s),  0};
    return true;
}

// The pixels of a picture file as 0x00RRGGBB, row by row; its size in w, h (0 when unreadable).
std::vector<COLORREF> PicturePixels(const std::wstring& path, UINT& w, UINT& h) {
    w = h = 0;
    std::vector<COLORREF> pixels;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return pixels;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), &bitmap) == Gdiplus::Ok) {
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &w);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &h);
        for (UINT y = 0; y < h; ++y) {
            for (UINT x = 0; x < w; ++x) {
                Gdiplus::ARGB c = 0;
                Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y), &c);
                pixels.push_back(c & 0xFFFFFF);
            }
        }
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    Gdiplus::GdiplusShutdown(token);
    return pixels;
}

COLORREF White(int, int) { return 0xFFFFFF; }

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder(L"export");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\optivane.ini";
        MovePointer(500, 300);
    }
    void TearDown() override {
        m_app.Exit();
        for (const std::wstring& file : m_picturesWritten) DeleteFileW(file.c_str());
        RemoveTree(m_folder);
    }

    void Start(const std::string& settings) {
        ASSERT_TRUE(WriteFileBytes(m_ini, "[Program]\r\n" + settings));
        ASSERT_TRUE(m_app.Start(m_ini));
        m_lens = m_app.Lens();
    }

    // The lens shown and in front, with the keyboard.
    void ShowLens() {
        if (!IsVisible(m_lens)) m_app.Command(kShowHide);
        ASSERT_TRUE(WaitFor([&] { return IsVisible(m_lens) && GetForegroundWindow() == m_lens; }, 10s));
    }

    // T pressed in the lens: the Save dialog with its name field, or null.
    HWND PressT() {
        PressKeys({'T'});
        HWND dialog = nullptr;
        WaitFor(
            [&] {
                dialog = FindWindowOf(L"#32770", m_app.Id());
                return dialog && IsVisible(dialog) && FileNameField(dialog) &&
                       ComboText(GetDlgItem(dialog, kLookIn)) != L"";
            },
            20s);
        return dialog && IsVisible(dialog) ? dialog : nullptr;
    }

    // The dialog answered with its own suggestion, or with a name typed over it; the type picked first
    // where filter is 1 (JPG) or 2 (PNG).
    static void Save(HWND dialog, const std::wstring& typed = L"", int filter = 0) {
        if (filter > 0) {
            HWND types = GetDlgItem(dialog, kFileTypes);
            SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(filter - 1), 0);
            for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK})
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypes, note), reinterpret_cast<LPARAM>(types));
        }
        if (!typed.empty()) SendMessageW(FileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    static bool Exists(const std::wstring& path) {
        return WaitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20s);
    }

    std::wstring m_folder;
    std::wstring m_ini;
    RunningProgram m_app;
    HWND m_lens = nullptr;
    std::vector<std::wstring> m_picturesWritten;
};

// The first export's dialog opens in the user's Pictures folder, later ones in the folder of the last
// picture saved (remembered in the settings file), each with the date and time as the suggested name
// and centred over the lens's monitor. A remembered folder that is gone, or a relative one, gives
// Pictures again.
TEST_F(Export, TheSaveDialogOpensInPicturesThenInTheLastFolderWithTheDateAndTime) {
    const std::wstring pictures = PicturesFolder();
    ASSERT_FALSE(pictures.empty());
    ASSERT_NE(GetFileAttributesW(pictures.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(pictures);
    Start("window_border=0\r\n");
    const struct {
        const char* stored;  // written into the settings file first, unless null
        std::wstring opensIn;
        std::wstring typed;  // over the suggestion, empty to take it
        int filter;
        std::wstring savedAs;  // a folder ends in "\": the suggestion and the extension go after it
        std::wstring remembered;
    } rows[] = {
        {nullptr, pictures, L"", 0, pictures + L"\\.jpg", pictures},
        {nullptr, pictures, m_folder + L"\\first", 0, m_folder + L"\\first.jpg", m_folder},
        {nullptr, m_folder, L"", 2, m_folder + L"\\.png", m_folder},
        {"export_folder=Z:\\no\\such\\folder\r\n", pictures, L"", 0, L"", L"Z:\\no\\such\\folder"},
        {"export_folder=..\\\r\n", pictures, L"", 0, L"", L"..\\"},
    };
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{500, 300}, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].stored) {
            std::string bytes = ReadFileBytes(m_ini);
            const size_t at = bytes.find("export_folder=");
            if (at != std::string::npos) bytes.erase(at, bytes.find("\r\n", at) + 2 - at);
            ASSERT_TRUE(WriteFileBytes(m_ini, bytes + rows[i].stored)) << "row " << i;
        }
        ShowLens();
        SYSTEMTIME before{}, after{};
        GetLocalTime(&before);
        before.wMilliseconds = 0;
        HWND dialog = PressT();
        GetLocalTime(&after);
        ASSERT_NE(dialog, nullptr) << "row " << i;
        DialogGuard closed(m_app.Id());

        EXPECT_EQ(ComboText(GetDlgItem(dialog, kLookIn)), Leaf(rows[i].opensIn)) << "row " << i;
        const std::wstring suggested = ControlText(FileNameField(dialog));
        SYSTEMTIME named{};
        EXPECT_TRUE(TimeOfName(suggested, named)) << "row " << i << ": " << Narrow(suggested);
        EXPECT_LE(Ticks(before), Ticks(named)) << "row " << i << ": " << Narrow(suggested);
        EXPECT_LE(Ticks(named), Ticks(after)) << "row " << i << ": " << Narrow(suggested);
        RECT d{};
        EXPECT_TRUE(WaitFor(
            [&] {
                d = WindowRect(dialog);
                return std::abs((d.left + d.right) - (work.left + work.right)) <= 2 &&
                       std::abs((d.top + d.bottom) - (work.top + work.bottom)) <= 2;
            },
            5s))
            << "row " << i << ": dialog at " << d.left << "," << d.top << "-" << d.right << "," << d.bottom;

        if (rows[i].savedAs.empty()) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else {
            std::wstring file = rows[i].savedAs;
            const size_t slash = file.find_last_of(L'\\');
            if (file[slash + 1] == L'.') file.insert(slash + 1, suggested);
            if (file.compare(0, pictures.size(), pictures) == 0) m_picturesWritten.push_back(file);
            Save(dialog, rows[i].typed, rows[i].filter);
            EXPECT_TRUE(Exists(file)) << "row " << i << ": " << Narrow(file);
        }
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10s)) << "row " << i;
        EXPECT_TRUE(WaitFor([&] { return ReadIni(m_ini, L"Program", L"export_folder") == rows[i].remembered; }, 5s))
            << "row " << i << ": " << Narrow(ReadIni(m_ini, L"Program", L"export_folder"));
    }
}

// With the crosshair and the pointer drawn in the lens, the picture B copies and the exported
// pictures (JPEG and PNG) hold only what the lens magnifies: over a white screen, white.
TEST_F(Export, PicturesLeaveTheCrosshairAndThePointerOut) {
    PatternWindow white(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, White);
    Start("window_border=0\r\nzoom=2.000000\r\ncrosshair=1\r\npointer=1\r\n");
    ShowLens();
    const RECT lens = WindowRect(m_lens);
    ASSERT_EQ(lens.right - lens.left, 600);
    ASSERT_EQ(lens.bottom - lens.top, 150);
    // On the screen the lens shows both: its middle row and column are not all white.
    const auto dark = [](const std::vector<COLORREF>& pixels) {
        int n = 0;
        for (COLORREF c : pixels) n += c == 0xFFFFFF ? 0 : 1;
        return n;
    };
    const int midX = (lens.left + lens.right) / 2, midY = (lens.top + lens.bottom) / 2;
    ASSERT_TRUE(WaitFor(
        [&] {
            return dark(ScreenRect(RECT{lens.left, midY, lens.right, midY + 1})) > 300 &&
                   dark(ScreenRect(RECT{midX, lens.top, midX + 1, lens.bottom})) > 100;
        },
        10s))
        << "the lens shows no crosshair";

    EmptyTheClipboard();
    PressKeys({'B'});
    ASSERT_TRUE(WaitFor([] { return ClipboardHasBitmap(); }, 10s));
    int w = 0, h = 0;
    const std::vector<COLORREF> copied = ClipboardBitmap(w, h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(dark(copied), 0) << "B";

    const struct {
        const wchar_t* name;
        int filter;
        UINT w, h;
        int darkest;  // JPEG: what its compression may leave of white
    } rows[] = {{L"\\overlays.jpg", 1, 250, 200, 235}, {L"\\overlays.png", 2, 600, 150, 255}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The white is back where the lens and the last dialog stood before the lens takes its
        // picture.
        if (IsVisible(m_lens)) m_app.Command(kShowHide);
        ASSERT_TRUE(WaitFor([&] { return !IsVisible(m_lens) && dark(ScreenRect(lens)) == 0; }, 10s)) << "row " << i;
        ShowLens();
        HWND dialog = PressT();
        ASSERT_NE(dialog, nullptr) << "row " << i;
        DialogGuard closed(m_app.Id());
        const std::wstring file = m_folder + rows[i].name;
        Save(dialog, file, rows[i].filter);
        ASSERT_TRUE(Exists(file)) << "row " << i;
        UINT pw = 0, ph = 0;
        std::vector<COLORREF> pixels;
        ASSERT_TRUE(WaitFor([&] { return (pixels = PicturePixels(file, pw, ph)), pw == rows[i].w; }, 10s))
            << "row " << i;
        EXPECT_EQ(ph, rows[i].h) << "row " << i;
        int bad = 0;
        std::string first;
        for (size_t p = 0; p < pixels.size(); ++p) {
            const COLORREF c = pixels[p];
            const int low = std::min(
                {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)});
            if (low < rows[i].darkest && bad++ == 0)
                first = "at " + std::to_string(p % pw) + "," + std::to_string(p / pw) + ": " + Narrow(HexColor(c));
        }
        EXPECT_EQ(bad, 0) << "row " << i << ": " << first;
    }
}

}  // namespace
