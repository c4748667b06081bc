// The package's own installer actions, in a DLL that the package carries in its Binary table and
// Windows Installer calls in the user's process, without elevation.
// clang-format off
#include "app/running_copy.h"  // the Windows headers, before the installer's
#include <msi.h>
#include <msiquery.h>
// clang-format on

// Ends a running copy of the program before the package replaces or removes its file, as "-exit"
// does. The private property OptivaneEndedCopy tells the rest of the installation that a copy ran,
// so that an upgrade starts the new program again. Never fails the installation.
extern "C" __declspec(dllexport) UINT __stdcall EndRunningOptivane(MSIHANDLE install) {
    if (EndRunningCopy(kEndRunningCopyWaitMs)) MsiSetPropertyW(install, L"OptivaneEndedCopy", L"1");
    return ERROR_SUCCESS;
}
