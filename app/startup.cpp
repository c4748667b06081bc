#include "app/startup.h"

#include "app/app_state.h"
#include "app/dark_mode_win.h"
#include "app/main_window.h"
#include "app/running_copy.h"
#include "base/program_name.h"
#include "keyboard/hook_win.h"
#include "lang/language_archive_win.h"
#include "magnifier/lens.h"
#include "platform/dpi.h"
#include "platform/string_resource.h"
#include "platform/system_library.h"
#include "resources/resource.h"
#include "settings/autostart_entry_win.h"
#include "settings/command_line.h"
#include "settings/ini_names.h"
#include "settings/settings_path_win.h"
#include "settings/settings_store.h"
#include "version.h"

HINSTANCE g_instance = nullptr;
wchar_t g_className[256] = {};
wchar_t g_mainTitle[256] = {};
HWND g_mainWindow = nullptr;
const UINT InstanceMessage = RegisterWindowMessageW(kProgramName);
int BackgroundStart = 0;
WideString g_iniOverride;
WideString g_iniPathOverride;
int g_autostart = 0;

namespace {

ArgumentTable g_arguments;

int CompareIgnoringCase(const wchar_t* a, const wchar_t* b) { return lstrcmpiW(a, b); }

// A crash would leave the docked band's place at the top of the screen reserved for a window that
// is gone: the band gives it back first, then the crash goes its usual way.
LONG WINAPI RemoveAppBarOnCrash(EXCEPTION_POINTERS*) {
    g_lens.RemoveAppBar();
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    lstrcpynW(g_mainTitle, kProgramName, 256);
    lstrcatW(g_mainTitle, L" ");
    lstrcatW(g_mainTitle, OPTIVANE_VERSION_TEXT);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_OPTIVANE));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = g_className;
    return RegisterClassExW(&wc);
}

BOOL CALLBACK FindRunningInstance(HWND window, LPARAM slot) noexcept {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, InstanceMessage, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 10000, &result) &&
        result == InstanceMessage) {
        *reinterpret_cast<HWND*>(slot) = window;
        return FALSE;
    }
    return TRUE;
}

InstanceResult CheckSingleInstance() {
    // Never closed: the name lives exactly as long as this process.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kProgramName);
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
        HWND found = nullptr;
        EnumWindows(FindRunningInstance, reinterpret_cast<LPARAM>(&found));
        return InstanceResult::SecondInstance;
    }
    return mutex ? InstanceResult::Running : InstanceResult::Failed;
}

int InitInstance(HINSTANCE instance) {
    g_instance = instance;
    HWND window = CreateWindowExW(0, g_className, g_mainTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 600,
                                  400, nullptr, nullptr, instance, nullptr);
    if (window && DarkModeActive()) {
        AllowDarkModeForWindow(window, true);
        RefreshTitleBarDarkMode(window);
    }
    if (!window) return 0;
    InstallKeyboardHook();
    ShowWindow(window, SW_HIDE);
    UpdateWindow(window);
    return 1;
}

int RunStartup(HINSTANCE instance, const wchar_t* commandLine) {
    // Before anything else can load a library (the first library the program looks up has done so
    // already during static initialisation).
    RestrictLibrarySearch();
    if (EnableDpiAwareness()) InitDarkMode();

    if (commandLine) {
        SplitCommandLine(g_arguments, commandLine);
        CommandLineOptions options = ReadCommandLineOptions(g_arguments, CompareIgnoringCase);
        if (options.backgroundStart) BackgroundStart = 1;
        g_iniOverride = options.ini;
        g_iniPathOverride = options.iniPath;
        // "-exit" only ends a running copy (the installer's way to replace or remove the program
        // file): no window, no settings file, and 0 whether or not a copy was running.
        if (options.exitRunning) {
            EndRunningCopy(kEndRunningCopyWaitMs);
            return 0;
        }
    }

    g_instance = instance;
    lstrcpynW(g_mainTitle, ProgramNameResource(instance), 256);
    lstrcpynW(g_className, ProgramNameResource(instance), 256);
    RegisterMainWindowClass(instance);

    // A second copy only tells the running one; it shows nothing and leaves the settings alone.
    InstanceResult instanceResult = CheckSingleInstance();
    if (instanceResult == InstanceResult::SecondInstance) return kSecondInstanceExitCode;

    // The final write of the settings-file choice waits for the main window's creation, and is made
    // on every way out before it.
    ChooseSettingsFile(g_iniOverride, g_iniPathOverride);
    if (!LoadLanguageArchive()) {
        FinishSettingsFile();
        return 0;
    }
    ChooseDefaultLanguage();
    g_currentLanguage = ReadProgramInt(kKeyLanguage, g_currentLanguage);

    g_autostart = ProbeAutostart(ProgramNameResource(instance));

    SetUnhandledExceptionFilter(RemoveAppBarOnCrash);
    if (!InitInstance(instance)) {
        FinishSettingsFile();
        return 0;
    }

    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDC_OPTIVANE_ACCEL));
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (!SessionEnded()) SaveProfileSettings(g_lens.Settings());
    return static_cast<int>(msg.wParam);
}
