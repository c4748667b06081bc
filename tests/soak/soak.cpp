// The soak run: Optivane.exe under a long interleaving of lens refreshes, window modes, full screen,
// zoom steps, shows and hides, and openings of the context menu. It reads the program's GDI room (through a probe run
// inside it), its windows, its handle count and its private bytes after a warm-up and at the end, and fails when any
// grew beyond a small fixed allowance.
//   soak.exe [REFRESHES]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "driver.h"
#include "resources/resource.h"

// After the Windows headers they build on.
#include <psapi.h>
#include <tlhelp32.h>

using namespace e2e;

namespace {

constexpr UINT_PTR kRefreshTimer = 1000;

struct Counts {
    long gdiInUse = -1;  // objects the process holds beyond those the warm-up held: the room lost
    long windows = 0;
    long handles = 0;
    long long privateBytes = 0;
};

// The allowance: what a run may grow without counting as a leak.
constexpr long kGdiAllowance = 8;
constexpr long kWindowAllowance = 0;
constexpr long kHandleAllowance = 16;
constexpr long long kPrivateBytesAllowance = 8ll << 20;

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
    auto* c = reinterpret_cast<WindowCount*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == c->pid) {
        c->count++;
        EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&c->count));
    }
    return TRUE;
}

// The probe library inside the program, and the address of its counting function there.
class GdiProbe {
public:
    bool Load(HANDLE process, DWORD pid, const std::wstring& path) {
        m_process = process;
        HMODULE local = LoadLibraryW(path.c_str());
        if (!local) return Fail("cannot load the probe here");
        auto count = reinterpret_cast<uintptr_t>(GetProcAddress(local, "CountFreeGdiSlots"));
        if (!count) return Fail("the probe has no CountFreeGdiSlots");
        const size_t bytes = (path.size() + 1) * sizeof(wchar_t);
        void* remotePath = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!remotePath || !WriteProcessMemory(process, remotePath, path.c_str(), bytes, nullptr))
            return Fail("cannot write the probe's path into the program");
        auto loadLibrary =
            reinterpret_cast<LPTHREAD_START_ROUTINE>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
        if (RunThread(loadLibrary, remotePath) == 0) return Fail("the program did not load the probe");
        VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);
        // Where the program loaded it: from its module list.
        uintptr_t remoteBase = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
        MODULEENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
            if (_wcsicmp(entry.szModule, L"soak_probe.dll") == 0)
                remoteBase = reinterpret_cast<uintptr_t>(entry.modBaseAddr);
        }
        CloseHandle(snapshot);
        if (!remoteBase) return Fail("the probe is not in the program's module list");
        m_count = reinterpret_cast<LPTHREAD_START_ROUTINE>(remoteBase + (count - reinterpret_cast<uintptr_t>(local)));
        return true;
    }
    long FreeSlots() const { return static_cast<long>(RunThread(m_count, nullptr)); }

private:
    DWORD RunThread(LPTHREAD_START_ROUTINE start, void* argument) const {
        HANDLE thread = CreateRemoteThread(m_process, nullptr, 0, start, argument, 0, nullptr);
        if (!thread) return 0;
        WaitForSingleObject(thread, 120000);
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        return code;
    }
    static bool Fail(const char* what) {
        std::fprintf(stderr, "soak: %s\n", what);
        return false;
    }
    HANDLE m_process = nullptr;
    LPTHREAD_START_ROUTINE m_count = nullptr;
};

class Soak {
public:
    bool Start() {
        m_folder = MakeProgramFolder(L"soak");
        if (m_folder.empty()) return false;
        const std::wstring ini = m_folder + L"\\optivane.ini";
        // A lens without a frame: hiding a framed window stalls under Wine without a window manager.
        WritePrivateProfileStringW(L"Program", L"window_border", L"0", ini.c_str());
        if (!m_app.Start(ProgramPath(), L"-bg \"ini_path=" + ini + L"\"")) return false;
        m_main = WaitForWindow(L"Optivane", m_app.Id(), 20s);
        if (!m_main) return false;
        Command(ID_SHOW_HIDE);
        m_lens = nullptr;
        return WaitFor([&] { return (m_lens = FindWindowOf(L"RealTimeMagnifier1", m_app.Id())) && IsVisible(m_lens); },
                       20s);
    }

    void Stop() {
        if (m_main) PostCommand(m_main, IDM_EXIT);
        m_app.WaitExit(20s);
        RemoveTree(m_folder);
    }

    HANDLE Process() const { return m_app.Handle(); }
    DWORD Id() const { return m_app.Id(); }

    // Waits until the program has handled everything posted before.
    bool Idle() const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(m_main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result) != 0;
    }

    void Command(unsigned command) const { PostCommand(m_main, command); }

    // count refreshes, as the lens's timer gives them, with the pointer moving now and then.
    bool Refresh(int count) {
        for (int done = 0; done < count; done += 100) {
            m_step++;
            SetCursorPos(200 + (m_step * 37) % 800, 200 + (m_step * 53) % 400);
            const int batch = count - done < 100 ? count - done : 100;
            for (int i = 0; i < batch; ++i) PostMessageW(m_lens, WM_TIMER, kRefreshTimer, 0);
            if (!Idle()) return false;
            m_refreshes += batch;
        }
        return true;
    }

    // One round of every change, ending where it began: modes, full screen, zoom, hide and show.
    bool Round(int refreshesEach) {
        const unsigned changes[] = {ID_SET_MODE2, ID_SET_MODE3,   ID_SET_MODE1, ID_FULL_SCREEN, ID_ZOOM_IN,
                                    ID_ZOOM_IN,   ID_FULL_SCREEN, ID_ZOOM_OUT,  ID_ZOOM_OUT};
        for (unsigned change : changes) {
            Command(change);
            if (!Idle() || !Refresh(refreshesEach)) return false;
        }
        Command(ID_SHOW_HIDE);
        if (!Idle()) return false;
        Command(ID_SHOW_HIDE);
        // The lens comes back (a full-screen change shows it again after a short delay).
        if (!WaitFor([&] { return IsVisible(m_lens); }, 20s) || !Idle()) return false;
        m_shows++;
        if (!Refresh(refreshesEach)) return false;
        // Two openings of the context menu a round: 200 in the default run.
        return OpenAndCloseMenu() && OpenAndCloseMenu();
    }

    // The context menu, opened as the menu key or Shift+F10 opens it and closed again.
    bool OpenAndCloseMenu() {
        auto menu = [&] {
            HWND window = FindWindowOf(L"#32768", m_app.Id());
            return window && IsVisible(window) ? window : nullptr;
        };
        PostMessageW(m_main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_main), MAKELPARAM(-1, -1));
        if (!WaitFor([&] { return menu() != nullptr; }, 10s)) {
            std::fprintf(stderr, "soak: the context menu did not open\n");
            return false;
        }
        // Escape closes it, as a user closes it (the menu has the keyboard while it is open).
        for (int attempt = 0; attempt < 3 && menu(); ++attempt) {
            PressKeys({VK_ESCAPE});
            WaitFor([&] { return menu() == nullptr; }, 5s);
        }
        if (menu()) {
            std::fprintf(stderr, "soak: the context menu did not close\n");
            return false;
        }
        m_menus++;
        return Idle();
    }

    long long Refreshes() const { return m_refreshes; }
    int Menus() const { return m_menus; }
    // The counts start again after the warm-up.
    void ResetCounts() {
        m_refreshes = 0;
        m_shows = 0;
        m_menus = 0;
    }
    int Shows() const { return m_shows; }

private:
    std::wstring m_folder;
    e2e::Process m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
    long long m_refreshes = 0;
    int m_step = 0;
    int m_shows = 0;
    int m_menus = 0;
};

// The handles the process holds, from the system's handle list (GetProcessHandleCount answers 0
// for another process under Wine).
struct HandleEntry {
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

long HandleCount(DWORD pid) {
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
    if (!query) return -1;
    constexpr ULONG kExtendedHandleInformation = 64;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        LONG status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
            long count = 0;
            for (ULONG_PTR i = 0; i < list->count; ++i) count += list->entries[i].processId == pid ? 1 : 0;
            return count;
        }
        buffer.resize(buffer.size() * 2 > needed ? buffer.size() * 2 : needed + 65536);
    }
    return -1;
}

Counts Measure(Soak& soak, const GdiProbe& probe, long gdiBaseline) {
    Counts c;
    soak.Idle();
    c.gdiInUse = gdiBaseline - probe.FreeSlots();
    WindowCount windows{soak.Id(), 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    c.windows = windows.count;
    c.handles = HandleCount(soak.Id());
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(soak.Process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
    // Wine fills the commit charge of another process in PagefileUsage only; on Windows the two are
    // the same figure.
    const SIZE_T committed = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
    c.privateBytes = static_cast<long long>(committed);
    return c;
}

std::wstring ProbePath() {
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path = own;
    return path.substr(0, path.rfind(L'\\')) + L"\\soak_probe.dll";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const long long total = argc > 1 ? std::wcstoll(argv[1], nullptr, 10) : 100000;
    // Each round is ten changes with the same number of refreshes after each.
    const int perChange = 100;
    const long long rounds = total / (10 * perChange) > 0 ? total / (10 * perChange) : 1;

    Soak soak;
    if (!soak.Start()) {
        std::fprintf(stderr, "soak: the program did not start and show its lens\n");
        soak.Stop();
        return 2;
    }
    GdiProbe probe;
    if (!probe.Load(soak.Process(), soak.Id(), ProbePath())) {
        soak.Stop();
        return 2;
    }
    // The warm-up: one round of everything, so that what is made once and kept is made.
    if (!soak.Round(perChange)) {
        std::fprintf(stderr, "soak: the program stopped answering in the warm-up\n");
        soak.Stop();
        return 2;
    }
    soak.ResetCounts();
    const long gdiBaseline = probe.FreeSlots();
    const Counts before = Measure(soak, probe, gdiBaseline);
    const auto started = std::chrono::steady_clock::now();
    for (long long r = 0; r < rounds; ++r) {
        if (!soak.Round(perChange)) {
            std::fprintf(stderr, "soak: the program stopped answering after %lld refreshes\n", soak.Refreshes());
            soak.Stop();
            return 2;
        }
    }
    const Counts after = Measure(soak, probe, gdiBaseline);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool running = soak.Idle();

    std::printf(
        "soak: %lld refreshes after the warm-up, %lld rounds of modes, full screen, zoom, %d shows and %d context "
        "menus, in %.0f s\n",
        soak.Refreshes(), rounds, soak.Shows(), soak.Menus(), seconds);
    std::printf("%-22s %14s %14s %14s %14s\n", "", "start", "end", "growth", "allowance");
    bool ok = running;
    auto row = [&](const char* name, long long start, long long end, long long allowance) {
        std::printf("%-22s %14lld %14lld %14lld %14lld%s\n", name, start, end, end - start, allowance,
                    end - start > allowance ? "  TOO MUCH" : "");
        ok = ok && end - start <= allowance;
    };
    row("GDI objects held", before.gdiInUse, after.gdiInUse, kGdiAllowance);
    row("windows", before.windows, after.windows, kWindowAllowance);
    row("handles", before.handles, after.handles, kHandleAllowance);
    row("private bytes", before.privateBytes, after.privateBytes, kPrivateBytesAllowance);
    if (!running) std::printf("the program no longer answers\n");
    soak.Stop();
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}
