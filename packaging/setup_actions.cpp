// The package's own installer actions, in a DLL that the package carries in its Binary table and
// Windows Installer calls in the user's process, without elevation.
// clang-format off
#include "app/running_copy.h"  // the Windows headers, before the installer's
#include <msi.h>
#include <msiquery.h>
// clang-format on

#include <string>
#include <vector>

#include "base/program_name.h"
#include "settings/autostart_entry.h"

namespace {

// A property of the installation, or "" when it is not set.
std::wstring Property(MSIHANDLE install, const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(value.size());
        const UINT status = MsiGetPropertyW(install, name, value.data(), &length);
        if (status == ERROR_MORE_DATA) {
            value.assign(static_cast<size_t>(length) + 1, L'\0');
            continue;
        }
        if (status != ERROR_SUCCESS) return std::wstring();
        value.resize(length);
        return value;
    }
}

// The program file in a folder as the package's properties give it ("" for no folder).
std::wstring ProgramIn(std::wstring folder) {
    if (folder.empty()) return folder;
    if (folder.back() != L'\\') folder += L'\\';
    return folder + L"Optivane.exe";
}

// The installed program file: in the program folder, or in the default folder while that is not
// known yet.
std::wstring InstalledProgram(MSIHANDLE install) {
    const std::wstring folder = Property(install, L"INSTALLDIR");
    if (!folder.empty()) return ProgramIn(folder);
    return ProgramIn(Property(install, L"LocalAppDataFolder") + L"Programs\\Optivane");
}

// The user's autostart value of the program, read from the registry itself ("" when there is none):
// the package's search gives it as a property, but not every Windows Installer keeps a quoted value
// whole there.
std::wstring AutostartCommand() {
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"Optivane", RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::wstring();
    std::wstring command(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(command.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"Optivane", RRF_RT_REG_SZ, nullptr, command.data(), &bytes) !=
        ERROR_SUCCESS)
        return std::wstring();
    command.resize(wcsnlen(command.c_str(), command.size()));
    return command;
}

// The program file that an autostart command starts: the quoted path at its start, or else the
// text before its first argument.
std::wstring ProgramOfCommand(const std::wstring& command) {
    if (!command.empty() && command.front() == L'"') {
        const size_t end = command.find(L'"', 1);
        return end == std::wstring::npos ? std::wstring() : command.substr(1, end - 1);
    }
    const size_t argument = command.find(L" -");
    return command.substr(0, argument);
}

}  // namespace

// Ends a running copy of the installed program before the package replaces or removes its file, as
// "-exit" does; a copy started from another file (a portable copy) runs on. The installed file is
// the one in the program folder, and during an upgrade into another folder also the one in the
// installed version's folder. The private property OptivaneEndedCopy tells the rest of the
// installation that a copy ran, so that an upgrade starts the new program again. Never fails the
// installation.
extern "C" __declspec(dllexport) UINT __stdcall EndRunningOptivane(MSIHANDLE install) {
    std::vector<std::wstring> programs = {InstalledProgram(install)};
    const std::wstring installed = ProgramIn(Property(install, L"OPTIVANE_INSTALLED_DIR"));
    if (!installed.empty()) programs.push_back(installed);
    if (EndRunningCopyOf(programs, kEndRunningCopyWaitMs)) MsiSetPropertyW(install, L"OptivaneEndedCopy", L"1");
    return ERROR_SUCCESS;
}

// Clears OPTIVANE_AUTOSTART (set when the package found the user's autostart value) unless the value
// starts the installed program file, so that the removal leaves the value of a copy elsewhere
// alone. Never fails the installation.
extern "C" __declspec(dllexport) UINT __stdcall KeepForeignOptivaneAutostart(MSIHANDLE install) {
    const std::wstring program = ProgramOfCommand(AutostartCommand());
    if (!SameProgramFile(program, InstalledProgram(install))) MsiSetPropertyW(install, L"OPTIVANE_AUTOSTART", L"");
    return ERROR_SUCCESS;
}

// Removes the autostart value that the program writes when "start with Windows" is on: the value
// only, through the registry functions (a policy may forbid the registry tools), and never the Run
// key, which the program opens but does not make. Never fails the removal of the package.
extern "C" __declspec(dllexport) UINT __stdcall RemoveOptivaneAutostart(MSIHANDLE) {
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
        RegDeleteValueW(run, kProgramName);
        RegCloseKey(run);
    }
    return ERROR_SUCCESS;
}
