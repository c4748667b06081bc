#include "driver.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace e2e {

std::wstring ToWindowsPath(const std::string& path) {
    std::wstring out;
    if (!path.empty() && path[0] == '/') out = L"Z:";
    for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring ProgramPath() {
    const char* exe = std::getenv("OPTIVANE_EXE");
    return exe ? ToWindowsPath(exe) : std::wstring();
}

namespace {

std::wstring MakeFolderIn(const wchar_t* base, const wchar_t* tag) {
    for (unsigned n = GetTickCount();; ++n) {
        wchar_t name[MAX_PATH];
        swprintf(name, MAX_PATH, L"%lsoptivane-%ls-%lu-%u", base, tag, GetCurrentProcessId(), n);
        if (CreateDirectoryW(name, nullptr)) return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
    }
}

}  // namespace

std::wstring MakeTempFolder(const wchar_t* tag) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    return MakeFolderIn(base, tag);
}

std::wstring MakeProgramFolder(const wchar_t* tag) {
    // The user's local application-data folder: writable, and not the temporary folder.
    wchar_t base[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, base, CSIDL_LOCAL_APPDATA, FALSE)) return std::wstring();
    lstrcatW(base, L"\\");
    return MakeFolderIn(base, tag);
}

void RemoveTree(const std::wstring& folder) {
    if (folder.empty()) return;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring SystemFolderPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    return std::wstring(folder) + L"\\" + name;
}

bool SystemFolderHolds(const wchar_t* name) {
    const std::wstring path = SystemFolderPath(name);
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

SystemFolderLibrary::SystemFolderLibrary(const std::wstring& source, const wchar_t* name)
    : m_path(SystemFolderPath(name)) {
    m_installed = !m_path.empty() && CopyFileW(source.c_str(), m_path.c_str(), FALSE);
}

SystemFolderLibrary::~SystemFolderLibrary() {
    if (m_installed) DeleteFileW(m_path.c_str());
}

bool WaitFor(const std::function<bool()>& condition, Millis deadline, Millis poll) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return condition();
        // Keep this thread's own windows (test patterns) answering while we wait.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(poll);
    }
}

Process::~Process() {
    if (Running()) Kill();
    if (m_process) CloseHandle(m_process);
}

bool Process::Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    if (m_process) CloseHandle(m_process);
    m_process = pi.hProcess;
    m_pid = pi.dwProcessId;
    return true;
}

bool Process::Running() const { return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

long Process::WaitExit(Millis deadline) {
    if (!m_process) return -1;
    bool ended = WaitFor([this] { return !Running(); }, deadline);
    if (!ended) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<long>(code);
}

void Process::Kill() {
    if (!m_process) return;
    TerminateProcess(m_process, 9);
    WaitForSingleObject(m_process, 5000);
}

RunningProgram::~RunningProgram() { Exit(); }

bool RunningProgram::Start(const std::wstring& ini, const std::wstring& flags, const std::wstring& exe,
                           const std::wstring& folder) {
    m_main = m_lens = nullptr;
    std::wstring arguments = L"\"ini_path=" + ini + L"\"";
    if (!flags.empty()) arguments = flags + L" " + arguments;
    if (!m_process.Start(exe.empty() ? ProgramPath() : exe, arguments, folder)) return false;
    m_main = WaitForWindow(L"Optivane", m_process.Id(), 10s);
    m_lens = WaitForWindow(L"RealTimeMagnifier1", m_process.Id(), 10s);
    return m_main && m_lens;
}

void RunningProgram::Command(unsigned id) const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(m_main, WM_COMMAND, id, 0, SMTO_BLOCK, 5000, &ignored);
}

long RunningProgram::Exit() {
    if (!m_process.Running()) return m_process.Handle() ? m_process.WaitExit(1s) : 0;
    if (m_main) PostCommand(m_main, 105);
    const long code = m_process.WaitExit(10s);
    if (code == -1) m_process.Kill();
    return code;
}

namespace {

struct DialogSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    wchar_t name[16] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window) || !GetClassNameW(window, name, 16) ||
        lstrcmpW(name, L"#32770") != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

DialogGuard::~DialogGuard() {
    if (!m_pid) return;
    int round = 0;
    WaitFor(
        [&] {
            DialogSearch search{m_pid, nullptr};
            EnumWindows(FindVisibleDialog, reinterpret_cast<LPARAM>(&search));
            HWND dialog = search.found;
            if (!dialog) return true;
            // Cancel first, as Esc would; a dialog that takes no cancel is closed.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            if (++round % 20 == 0) PostMessageW(dialog, WM_CLOSE, 0, 0);
            return false;
        },
        5s, 50ms);
}

namespace {

struct FindData {
    const wchar_t* className;
    DWORD pid;
    HWND found;
    int count;
};

BOOL CALLBACK FindProc(HWND window, LPARAM param) {
    auto* data = reinterpret_cast<FindData*>(param);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (lstrcmpW(name, data->className) != 0) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (data->pid && pid != data->pid) return TRUE;
    ++data->count;
    if (!data->found) data->found = window;
    return TRUE;
}

}  // namespace

HWND FindWindowOf(const wchar_t* className, DWORD pid) {
    FindData data{className, pid, nullptr, 0};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

int CountWindows(const wchar_t* className) {
    FindData data{className, 0, nullptr, 0};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&data));
    return data.count;
}

HWND WaitForWindow(const wchar_t* className, DWORD pid, Millis deadline) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindWindowOf(className, pid)) != nullptr; }, deadline);
    return found;
}

std::wstring WindowTitle(HWND window) {
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return title;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

void PostCommand(HWND window, unsigned command) { PostMessageW(window, WM_COMMAND, command, 0); }

void MovePointer(int x, int y) { SetCursorPos(x, y); }

void Click(int x, int y) {
    SetCursorPos(x, y);
    INPUT input[2]{};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

void Wheel(int delta) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(delta);
    SendInput(1, &input, sizeof(input));
}

void KeyDown(WORD key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    SendInput(1, &input, sizeof(input));
}

void KeyUp(WORD key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

void KeyDownExtended(WORD key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof(input));
}

void KeyUpExtended(WORD key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

void PressKeys(std::initializer_list<WORD> keys) {
    for (WORD key : keys) KeyDown(key);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) KeyUp(*it);
}

bool KeyHeld(WORD key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

KeyWindow::~KeyWindow() {
    if (m_window) DestroyWindow(m_window);
}

bool HoldKey(WORD key) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        KeyDown(key);
        if (WaitFor([key] { return KeyHeld(key); }, 3s)) return true;
    }
    return false;
}

bool KeyWindow::Create() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"E2EKeyWindow";
    RegisterClassW(&wc);
    m_window = CreateWindowExW(0, wc.lpszClassName, L"keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 120,
                               nullptr, nullptr, wc.hInstance, this);
    return m_window && Focus();
}

bool KeyWindow::Focus() {
    if (!m_window) return false;
    SetForegroundWindow(m_window);
    SetActiveWindow(m_window);
    SetFocus(m_window);
    return WaitFor([this] { return GetForegroundWindow() == m_window && GetFocus() == m_window; }, 5000ms);
}

int KeyWindow::Downs(WORD key) const { return m_downs[key & 0xFF]; }

int KeyWindow::Ups(WORD key) const { return m_ups[key & 0xFF]; }

void KeyWindow::Clear() {
    m_wheels = 0;
    for (int i = 0; i < 256; ++i) m_downs[i] = m_ups[i] = 0;
}

bool KeyWindow::Sync(Millis deadline) {
    constexpr WORD kSentinel = VK_F24;
    if (!Focus()) return false;
    const int before = Ups(kSentinel);
    PressKeys({kSentinel});
    return WaitFor([&] { return Ups(kSentinel) > before; }, deadline);
}

LRESULT CALLBACK KeyWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<KeyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (self) ++self->m_downs[wParam & 0xFF];
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (self) ++self->m_ups[wParam & 0xFF];
            return 0;  // no menu mode on a lone Alt release
        case WM_MOUSEWHEEL:
            if (self) ++self->m_wheels;
            return 0;
        case WM_SYSCHAR:
        case WM_SYSCOMMAND:
            if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_KEYMENU) break;
            return 0;
        case WM_NCDESTROY: SetWindowLongPtrW(window, GWLP_USERDATA, 0); break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    // GetPixel answers 0x00BBGGRR; turn it into 0x00RRGGBB.
    return RGB(GetBValue(c), GetGValue(c), GetRValue(c));
}

std::vector<COLORREF> ScreenRect(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::vector<COLORREF> pixels;
    if (w <= 0 || h <= 0) return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory && bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + static_cast<size_t>(w) * h);
        for (COLORREF& c : pixels) c &= 0xFFFFFF;  // a DIB holds 0x00RRGGBB already
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

COLORREF PatternColor(int x, int y) {
    // Red and green from the low bits, blue from the high bits: unique over 4096 x 4096 pixels.
    const int r = x & 0xFF, g = y & 0xFF, b = ((x >> 8) & 0xF) << 4 | ((y >> 8) & 0xF);
    return static_cast<COLORREF>(r << 16 | g << 8 | b);
}

COLORREF InvertedPatternColor(int x, int y) { return PatternColor(x, y) ^ 0xFFFFFF; }

bool RunsUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void PaintByScreenPoint(HWND window, COLORREF (*colorAt)(int x, int y)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = client.right, h = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[static_cast<size_t>(y) * w + x] = colorAt(origin.x + x, origin.y + y);
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

namespace {

int g_patternPresses = 0;
bool g_patternInverted = false;
COLORREF (*g_patternColorAt)(int x, int y) = PatternColor;

COLORREF InvertedPatternWindowColor(int x, int y) { return g_patternColorAt(x, y) ^ 0xFFFFFF; }

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_LBUTTONDOWN) ++g_patternPresses;
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PaintByScreenPoint(window, g_patternInverted ? InvertedPatternWindowColor : g_patternColorAt);
    return 0;
}

}  // namespace

PatternWindow::PatternWindow(const RECT& area, COLORREF (*colorAt)(int x, int y)) {
    g_patternColorAt = colorAt;
    WNDCLASSW wc{};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OptivaneTestPattern";
    RegisterClassW(&wc);
    m_window = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"pattern", WS_POPUP, area.left, area.top,
                               area.right - area.left, area.bottom - area.top, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
    UpdateWindow(m_window);
    // Without a desktop taskbar Wine shows the notification icons in a window of its own at the top
    // left, over the pattern: it is moved off the screen (it stays there; new icons only resize it).
    if (HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr)) {
        SetWindowPos(tray, nullptr, -2000, -2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int PatternWindow::Presses() const { return g_patternPresses; }

void PatternWindow::SetInverted(bool inverted) {
    g_patternInverted = inverted;
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

PatternWindow::~PatternWindow() {
    g_patternInverted = false;
    g_patternColorAt = PatternColor;
    if (m_window) DestroyWindow(m_window);
}

std::wstring ReadIni(const std::wstring& file, const wchar_t* section, const wchar_t* key, const wchar_t* fallback) {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(section, key, fallback, value, 1024, file.c_str());
    return value;
}

std::vector<std::wstring> ReadIniSection(const std::wstring& file, const wchar_t* section) {
    std::vector<wchar_t> buffer(32768, L'\0');
    GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::wstring> lines;
    for (const wchar_t* p = buffer.data(); *p; p += lstrlenW(p) + 1) lines.emplace_back(p);
    return lines;
}

std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string HandKeptSettingsFile() {
    std::string text =
        "; My magnifier, set up by hand\r\n[Program]\r\nTestIni=eeee\r\nm_profil=0\r\ncx=600\r\ncy=150\r\n"
        "zoom=2.000000\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\n"
        "always_hide_by_esc=0\r\nfollow=0\r\nsmoothing=0\r\ncolor_filter=0\r\nshape=0\r\ncrosshair=0\r\npointer="
        "0\r\nfull_screen_monitor=0\r\nkeep_on_screen=0\r\ndocked=0\r\n\r\n"
        "[My notes]\r\n";
    for (int i = 0; text.size() < 32600; ++i) text += "note" + std::to_string(i) + "=keep this line as it is\r\n";
    text += "\r\n[Profil-3]\r\ncx=640\r\ncy=200\r\nzoom=5.000000\r\n";
    return text + ";" + std::string(32760 - text.size() - 3, 'x') + "\r\n";
}

HWND FileNameField(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            const int id = GetDlgCtrlID(child);
            if (lstrcmpiW(name, L"Edit") == 0 && (id == 0x47C || id == 0x480)) {
                *reinterpret_cast<HWND*>(data) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The clipboard for this thread. Another process may hold it for a moment (under Wine the clipboard
// manager of a second prefix on the same display, passing a new content on to X): wait for it.
namespace {
bool OpenClipboardSoon() {
    return WaitFor([] { return OpenClipboard(nullptr) != 0; }, std::chrono::seconds(2));
}
}  // namespace

void PutClipboardText(const wchar_t* text) {
    if (!OpenClipboardSoon()) return;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

std::wstring ClipboardText() {
    if (!OpenClipboardSoon()) return L"<busy>";
    std::wstring text = L"<none>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool ClipboardHasBitmap() {
    if (!OpenClipboardSoon()) return false;
    const bool has = GetClipboardData(CF_BITMAP) != nullptr;
    CloseClipboard();
    return has;
}

std::vector<COLORREF> ClipboardBitmap(int& w, int& h) {
    std::vector<COLORREF> pixels;
    w = h = 0;
    if (!OpenClipboardSoon()) return pixels;
    if (HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP info{};
        if (GetObjectW(bitmap, sizeof(info), &info)) {
            w = info.bmWidth;
            h = info.bmHeight;
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
            bi.bmiHeader.biWidth = w;
            bi.bmiHeader.biHeight = -h;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            pixels.resize(static_cast<size_t>(w) * h);
            HDC screen = GetDC(nullptr);
            if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS)) pixels.clear();
            ReleaseDC(nullptr, screen);
            for (COLORREF& c : pixels) c &= 0xFFFFFF;
        }
    }
    CloseClipboard();
    return pixels;
}

std::wstring HexColor(COLORREF rgb) {
    wchar_t text[16];
    swprintf(text, 16, L"%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

void EmptyTheClipboard() {
    if (!OpenClipboardSoon()) return;
    EmptyClipboard();
    CloseClipboard();
}

std::wstring AppDataSettingsFile() {
    wchar_t appData[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE)) return std::wstring();
    return std::wstring(appData) + L"\\Optivane\\Optivane.ini";
}

KeptFile::KeptFile(const std::wstring& path)
    : m_path(path), m_existed(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (m_existed) m_bytes = ReadFileBytes(path);
}

KeptFile::~KeptFile() {
    if (m_path.empty()) return;
    if (m_existed)
        WriteFileBytes(m_path, m_bytes);
    else
        DeleteFileW(m_path.c_str());
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::wstring PreparedFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? ToWindowsPath(value) : std::wstring();
}

VolumeFiller::VolumeFiller(const std::wstring& folder) : m_path(folder + L"\\filler.bin") {
    HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // Large pieces first, then single bytes for what is left of the last block.
    static const std::string piece(4096, 'f');
    for (DWORD size : {4096u, 1u}) {
        DWORD written = 0;
        while (WriteFile(file, piece.data(), size, &written, nullptr) && written == size) {
        }
    }
    FlushFileBuffers(file);
    CloseHandle(file);
    ULARGE_INTEGER free{};
    m_full = GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) && free.QuadPart == 0;
}

void VolumeFiller::Release() {
    if (!m_path.empty()) DeleteFileW(m_path.c_str());
    m_path.clear();
}

bool ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* name, std::wstring& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD bytes = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &bytes);
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    if (status == ERROR_SUCCESS)
        status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    text.assign(data.data(), bytes / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return true;
}

bool TrayIconPresent(HWND window, UINT id) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = window;
    record.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

bool DeleteTrayIcon(HWND window, UINT id) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = window;
    record.uID = id;
    return Shell_NotifyIconW(NIM_DELETE, &record) != FALSE;
}

int CountTrayIconWindows() {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    int count = 0;
    for (HWND icon = nullptr; (icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr));) ++count;
    return count;
}

std::vector<std::wstring> TrayIconTips() {
    std::vector<std::wstring> tips;
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    DWORD shell = 0;
    if (!tray || !GetWindowThreadProcessId(tray, &shell)) return tips;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, shell);
    if (!process) return tips;
    // The tool record and its text buffer live in the shell's process, where the tooltip writes them.
    constexpr SIZE_T kTextOffset = 1024;
    constexpr SIZE_T kTextUnits = 512;
    char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (HWND tip = nullptr; remote && (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(tip, &owner);
        if (owner != shell) continue;
        const LRESULT tools = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
        for (LRESULT i = 0; i < tools; ++i) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.lpszText = reinterpret_cast<wchar_t*>(remote + kTextOffset);
            std::vector<wchar_t> text(kTextUnits, L'\0');
            WriteProcessMemory(process, remote + kTextOffset, text.data(), kTextUnits * sizeof(wchar_t), nullptr);
            WriteProcessMemory(process, remote, &tool, sizeof(tool), nullptr);
            if (!SendMessageW(tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote))) continue;
            ReadProcessMemory(process, remote + kTextOffset, text.data(), (kTextUnits - 1) * sizeof(wchar_t), nullptr);
            tips.emplace_back(text.data());
        }
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return tips;
}

}  // namespace e2e
