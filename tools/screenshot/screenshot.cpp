// Shows what a person would see on a virtual display: draws the test pattern over the screen,
// waits until the program's lens is shown, zooms in once and writes the screen, with the touch bar
// above the lens, to a .bmp file.
//   screenshot OUT.bmp READY-FILE [HELP.bmp [EXPORT.bmp]]
// With HELP.bmp it then asks the program for its help screen and writes the screen again. With
// EXPORT.bmp it first presses T in the lens, picks "PNG (*.png)" in the Save dialog of the picture
// export, writes the screen with the dialog, and cancels it.
// READY-FILE is created once the pattern is up, so that the program is started after it and its
// still picture shows the pattern.
#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"
#include "resources/resource.h"

using namespace e2e;

namespace {

bool WriteBmp(const wchar_t* path, int width, int height, const std::vector<COLORREF>& pixels) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = -height;  // rows top to bottom
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    DWORD bytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + bytes;
    std::vector<unsigned char> data(bytes);
    for (size_t i = 0; i < pixels.size() && i * 4 + 3 < data.size(); ++i) {
        COLORREF c = pixels[i];  // 0x00RRGGBB
        data[i * 4 + 0] = static_cast<unsigned char>(c & 0xFF);
        data[i * 4 + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
        data[i * 4 + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
    }
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              WriteFile(out, &info, sizeof(info), &written, nullptr) &&
              WriteFile(out, data.data(), bytes, &written, nullptr);
    CloseHandle(out);
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshot OUT.bmp READY-FILE [HELP.bmp [EXPORT.bmp]]\n");
        return 2;
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    PatternWindow pattern(RECT{0, 0, width, height});
    WaitFor([] { return false; }, 300ms);  // let it paint
    HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);

    HWND lens = nullptr;
    WaitFor([&] { return (lens = FindWindowOf(L"RealTimeMagnifier1")) && IsVisible(lens); }, 30s);
    WaitFor([] { return false; }, 1s);  // a few refreshes
    // A zoom step from the keyboard (left Windows key + keypad plus) brings the touch bar with the
    // new zoom above the lens.
    PressKeys({VK_LWIN, VK_ADD});
    HWND bar = nullptr;
    WaitFor([&] { return (bar = FindWindowOf(L"TheTouchHelper-Class")) && IsVisible(bar); }, 10s);
    WaitFor([] { return false; }, 500ms);  // the lens at the new zoom
    bool ok = WriteBmp(argv[1], width, height, ScreenRect(RECT{0, 0, width, height}));
    if (argc >= 5 && lens) {
        DWORD pid = 0;
        GetWindowThreadProcessId(lens, &pid);
        PostMessageW(lens, WM_KEYDOWN, 'T', 0);
        HWND dialog = nullptr;
        WaitFor([&] { return (dialog = FindWindowOf(L"#32770", pid)) && IsVisible(dialog) && FileNameField(dialog); },
                30s);
        if (dialog) {
            // The file type box, as a person picks its second entry.
            HWND types = GetDlgItem(dialog, 0x470);
            SendMessageW(types, CB_SETCURSEL, 1, 0);
            for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK})
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, note), reinterpret_cast<LPARAM>(types));
            // The dialog opens in the program's current folder: it is shown in the drive's root
            // instead, as on a fresh system, by a folder typed as the name.
            SendMessageW(FileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\"));
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            WaitFor([] { return false; }, 500ms);
            if (HWND field = FileNameField(dialog))
                SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lens"));
            WaitFor([] { return false; }, 500ms);  // painted
            ok = WriteBmp(argv[4], width, height, ScreenRect(RECT{0, 0, width, height})) && ok;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            WaitFor([&] { return !IsWindow(dialog) || !IsVisible(dialog); }, 10s);
        } else {
            ok = false;
        }
    }
    if (argc >= 4) {
        HWND main = FindWindowOf(L"Optivane");
        ShowWindow(pattern.Handle(), SW_HIDE);
        if (main && lens && IsVisible(lens)) {
            PostCommand(main, ID_SHOW_HIDE);  // the lens away, so that it does not cover the help screen
            WaitFor([&] { return !IsVisible(lens); }, 10s);
        }
        if (main) PostCommand(main, 32776);  // the help screen
        // Shown, and its background painted (green 0, red and blue adding up to 200).
        auto painted = [&] {
            POINT origin{0, 0};
            ClientToScreen(main, &origin);
            const COLORREF c = ScreenPixel(origin.x + 5, origin.y + 60);
            return IsVisible(main) && (c & 0xFF00) == 0 && (c >> 16) + (c & 0xFF) == 200;
        };
        const bool shown = main && WaitFor(painted, 30s, 50ms);
        WaitFor([] { return false; }, 500ms);
        ok = WriteBmp(argv[3], width, height, ScreenRect(RECT{0, 0, width, height})) && shown && ok;
    }
    return ok && lens ? 0 : 1;
}
