#pragma once

// Drives Optivane.exe from a Windows process under the same wineserver: starts it, waits for its
// windows, injects input, reads the screen, the settings file and the registry.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// The program under test, from OPTIVANE_EXE (a Unix path is turned into a Z: path).
std::wstring ProgramPath();
// Windows path of a Unix one (or the path itself when it is already a Windows path).
std::wstring ToWindowsPath(const std::string& path);
// A new, empty folder for one test; removed with RemoveTree.
std::wstring MakeTempFolder(const wchar_t* tag);
// The same outside the temporary folder, for a copy of the program: a program started from inside
// the temporary folder ignores "ini"/"ini_path" and uses the shared application-data settings.
std::wstring MakeProgramFolder(const wchar_t* tag);
void RemoveTree(const std::wstring& folder);

// The system folder's path of a library name, and whether a file of that name is there.
std::wstring SystemFolderPath(const wchar_t* name);
bool SystemFolderHolds(const wchar_t* name);

// A library put into the system folder while it lives, where a program finds it as the system's own
// (the stand-in of a library that Wine lacks), and removed at destruction. Only where nothing else
// runs at the same time that must not find it.
class SystemFolderLibrary {
public:
    SystemFolderLibrary(const std::wstring& source, const wchar_t* name);
    ~SystemFolderLibrary();
    SystemFolderLibrary(const SystemFolderLibrary&) = delete;
    SystemFolderLibrary& operator=(const SystemFolderLibrary&) = delete;
    bool Installed() const { return m_installed; }

private:
    std::wstring m_path;
    bool m_installed = false;
};

// Polls until the condition holds or the deadline passes; true when it held.
bool WaitFor(const std::function<bool()>& condition, Millis deadline, Millis poll = 10ms);

class Process {
public:
    Process() = default;
    ~Process();  // ends a program that is still running
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts exe with the command line (the arguments only), in the given current folder if any.
    bool Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder = L"");
    bool Running() const;
    // Waits for the exit; the exit code, or -1 when the deadline passed.
    long WaitExit(Millis deadline);
    DWORD Id() const { return m_pid; }
    HANDLE Handle() const { return m_process; }
    void Kill();

private:
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
};

// The program started for one test on a settings file of the test, with its main window and its
// lens found. Ends it with the exit command when it is still running at Exit or destruction (and
// kills it when that does not end it).
class RunningProgram {
public:
    RunningProgram() = default;
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts exe (empty: the program under test) with flags ("-bg", or "" to show the lens) and
    // "ini_path=" the settings file, in folder if one is given; waits up to 10 s for each window.
    // False when the process or a window did not come.
    bool Start(const std::wstring& ini, const std::wstring& flags = L"-bg", const std::wstring& exe = L"",
               const std::wstring& folder = L"");
    HWND Main() const { return m_main; }
    HWND Lens() const { return m_lens; }
    DWORD Id() const { return m_process.Id(); }
    HANDLE Handle() const { return m_process.Handle(); }
    bool Running() const { return m_process.Running(); }
    long WaitExit(Millis deadline) { return m_process.WaitExit(deadline); }
    void Kill() { m_process.Kill(); }
    // The command, sent: it has been handled on return (or after 5 s).
    void Command(unsigned id) const;
    // The exit command and its end: the exit code, -1 when it did not end within 10 s, and 0
    // without a running program.
    long Exit();

private:
    Process m_process;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
};

// Closes, when it goes out of scope, every dialog of the process that is still open (the Save
// dialog, the hotkey dialog, a message box): a test that fails or stops while one is open leaves
// none behind on the screen for the tests after it. Each dialog is cancelled, then closed; the
// guard waits up to 5 s until they are gone.
class DialogGuard {
public:
    explicit DialogGuard(DWORD pid) : m_pid(pid) {}
    ~DialogGuard();
    DialogGuard(const DialogGuard&) = delete;
    DialogGuard& operator=(const DialogGuard&) = delete;

private:
    DWORD m_pid;
};

// A top-level window of the class that belongs to the process (any process when pid is 0).
HWND FindWindowOf(const wchar_t* className, DWORD pid = 0);
HWND WaitForWindow(const wchar_t* className, DWORD pid, Millis deadline);
// Every top-level window of the class, of any process.
int CountWindows(const wchar_t* className);

std::wstring WindowTitle(HWND window);
RECT WindowRect(HWND window);
bool IsVisible(HWND window);

void PostCommand(HWND window, unsigned command);
void MovePointer(int x, int y);
// A left click at a screen point, injected as real mouse input.
void Click(int x, int y);
// One turn of the mouse wheel by delta (120 a notch, positive away from the user), as real input.
void Wheel(int delta);
// Key presses by virtual key, in order: down for each, then up in reverse order.
void PressKeys(std::initializer_list<WORD> keys);
void KeyDown(WORD key);
void KeyUp(WORD key);
// The same with the extended-key flag (right Alt, right Ctrl).
void KeyDownExtended(WORD key);
void KeyUpExtended(WORD key);

// Whether the system reads the key as held (GetAsyncKeyState), whoever pressed it.
bool KeyHeld(WORD key);
// Presses a key and waits until the system has taken it as held. Under Wine a focus change that
// comes late resets the keys held, and a press lost to it is made again (up to 15 s in all).
bool HoldKey(WORD key);

// A top-level window of the test that takes the keyboard focus and records the key messages it
// receives (plain and system ones, without acting on them), to see what reaches the focused window.
class KeyWindow {
public:
    KeyWindow() = default;
    ~KeyWindow();
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    bool Create();
    // Makes it the foreground window with the focus; true when it is.
    bool Focus();
    HWND Handle() const { return m_window; }
    // Key-down (WM_KEYDOWN, WM_SYSKEYDOWN) and key-up messages seen for a virtual key so far.
    int Downs(WORD key) const;
    int Ups(WORD key) const;
    // WM_MOUSEWHEEL messages seen so far.
    int Wheels() const { return m_wheels; }
    void Clear();
    // Focuses the window, presses and releases a key nobody else uses, and waits until it arrived:
    // every key event injected before has then been handled, and so has the focus change (under
    // Wine it resets the keys held from the X keyboard, which knows nothing of injected ones).
    bool Sync(Millis deadline = 5000ms);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    HWND m_window = nullptr;
    int m_downs[256] = {};
    int m_ups[256] = {};
    int m_wheels = 0;
};

// A pixel of the screen as 0x00RRGGBB.
COLORREF ScreenPixel(int x, int y);

// The pixels of a screen rectangle, row by row, each as 0x00RRGGBB.
std::vector<COLORREF> ScreenRect(const RECT& area);

// The test pattern's colour at a screen pixel, as 0x00RRGGBB, and that of the inverted pattern.
COLORREF PatternColor(int x, int y);
COLORREF InvertedPatternColor(int x, int y);

// A plain popup window of the test, filled with a pattern in which every pixel of the screen has
// its own colour (PatternColor), so that a picture of it shows where each pixel came from, or with
// the colours another painter gives. One at a time.
class PatternWindow {
public:
    // `colorAt`: the colour of each screen point, the test pattern unless another is given.
    explicit PatternWindow(const RECT& area, COLORREF (*colorAt)(int x, int y) = PatternColor);
    ~PatternWindow();
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;
    HWND Handle() const { return m_window; }
    // Left presses the window has received.
    int Presses() const;
    // Repaints with every colour inverted (for the test pattern InvertedPatternColor), or back;
    // returns once painted.
    void SetInverted(bool inverted);

private:
    HWND m_window = nullptr;
};

// Paints a window's client area, each pixel in the colour colorAt gives for its screen point.
void PaintByScreenPoint(HWND window, COLORREF (*colorAt)(int x, int y));
// The file name field of an open or save dialog: the edit of the name box (inside its combo boxes),
// or the plain name edit of the older layout; null when there is none.
HWND FileNameField(HWND dialog);
// Whether this test runs under Wine.
bool RunsUnderWine();

// Reads a key of an INI file (with the real profile function); fallback when absent.
std::wstring ReadIni(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                     const wchar_t* fallback = L"<absent>");
// The "key=value" lines of a section, in file order (empty when it is absent).
std::vector<std::wstring> ReadIniSection(const std::wstring& file, const wchar_t* section);
std::string ReadFileBytes(const std::wstring& path);
// Writes the bytes as the whole file; false when that failed.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A settings file as a user keeps it, 32,760 bytes: a note of their own before the sections, every
// key of section "Program" with the values a first start writes, a long section of their own
// ("My notes"), a profile section (Profil-3: cx 640, cy 200, zoom 5) and a comment at the end.
std::string HandKeptSettingsFile();

// The clipboard, as the tests put and read it: a text put on it (emptied first), its text ("<none>"
// without one, "<busy>" when it cannot be opened), whether it holds a bitmap, that bitmap as
// 0x00RRGGBB pixels row by row with its size in w and h, and the clipboard emptied.
void PutClipboardText(const wchar_t* text);
std::wstring ClipboardText();
bool ClipboardHasBitmap();
std::vector<COLORREF> ClipboardBitmap(int& w, int& h);
void EmptyTheClipboard();
// Six upper-case hexadecimal digits of a 0x00RRGGBB colour, as the lens's colour copy writes it.
std::wstring HexColor(COLORREF rgb);

// The settings file in the user's application-data folder, where the program goes when the file
// named on its command line cannot be written.
std::wstring AppDataSettingsFile();

// Keeps a file's bytes, or that it is missing, and brings that back at destruction.
class KeptFile {
public:
    explicit KeptFile(const std::wstring& path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    std::wstring m_path;
    bool m_existed = false;
    std::string m_bytes;
};

// The names in a folder, without "." and "..".
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
// A folder that the test environment prepares and names in the variable (a small file system, a
// folder that takes no new file), as a Windows path; empty where it could not be made.
std::wstring PreparedFolder(const char* variable);

// Takes every free byte of the file system that holds the folder while it lives, with a file of
// its own there; Release gives the room back.
class VolumeFiller {
public:
    explicit VolumeFiller(const std::wstring& folder);
    ~VolumeFiller() { Release(); }
    VolumeFiller(const VolumeFiller&) = delete;
    VolumeFiller& operator=(const VolumeFiller&) = delete;
    // Whether the file system had no byte left at the end.
    bool Full() const { return m_full; }
    void Release();

private:
    std::wstring m_path;
    bool m_full = false;
};

// A string value of the registry as stored (one trailing NUL dropped); false when it is absent.
bool ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* name, std::wstring& text);

// Whether the shell has the notification icon of window and id: a modify that changes nothing
// succeeds only for an icon the shell has.
bool TrayIconPresent(HWND window, UINT id);
// Deletes a notification icon as the shell would lose it.
bool DeleteTrayIcon(HWND window, UINT id);
// The notification icons on the screen, counted by their windows in the tray window that Wine
// shows when there is no desktop with a taskbar (0 when it shows none).
int CountTrayIconWindows();
// The tips of those icons, read from the tooltips of Wine's tray (in the shell's process).
std::vector<std::wstring> TrayIconTips();

}  // namespace e2e
