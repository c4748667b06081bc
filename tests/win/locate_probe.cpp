// A stand-in program for the settings-file tests: copied into a folder and started there, it takes
// "ini" and "ini_path" from its command line as start-up does, chooses the settings file and
// writes the chosen path (UTF-16) into "located.txt" beside itself. With "enable_autostart=NAME"
// it writes the Run value NAME for itself instead and exits with the result.
#include "platform/win.h"
#include "settings/autostart_entry_win.h"
#include "settings/command_line.h"
#include "settings/settings_path_win.h"
#include "settings/settings_store.h"

namespace {

int CompareIgnoringCase(const wchar_t* a, const wchar_t* b) { return lstrcmpiW(a, b); }

// The arguments without the program's own path, as WinMain receives them.
const wchar_t* Arguments() {
    const wchar_t* p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

ArgumentTable g_table;

}  // namespace

int wmain() {
    SplitCommandLine(g_table, Arguments());
    if (const ArgumentEntry* autostart = FindArgument(g_table, L"enable_autostart", CompareIgnoringCase))
        return EnableAutostart(GetModuleHandleW(nullptr), autostart->value ? autostart->value : L"");

    CommandLineOptions options = ReadCommandLineOptions(g_table, CompareIgnoringCase);
    LocateSettingsFile(options.ini, options.iniPath);

    WideString out = ProgramFolder() + L"\\located.txt";
    HANDLE file = CreateFileW(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    BOOL ok =
        WriteFile(file, SettingsPath, static_cast<DWORD>(lstrlenW(SettingsPath) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return ok ? 0 : 3;
}
