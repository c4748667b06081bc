// The package's own installer actions, in a DLL that the package carries in its Binary table and
// Windows Installer calls in the user's process, without elevation.
// clang-format off
#include "app/running_copy.h"  // the Windows headers, before the installer's
#include <msi.h>
#include <msiquery.h>
// clang-format on

#include "base/program_name.h"
#include "settings/autostart_entry.h"

// Ends a running copy of the program before the package replaces or removes its file, as "-exit"
// does. The private property OptivaneEndedCopy tells the rest of the installation that a copy ran,
// so that an upgrade starts the new program again. Never fails the installation.
extern "C" __declspec(dllexport) UINT __stdcall EndRunningOptivane(MSIHANDLE install) {
    if (EndRunningCopy(kEndRunningCopyWaitMs)) MsiSetPropertyW(install, L"OptivaneEndedCopy", L"1");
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
