#include "app/running_copy.h"

#include <vector>

#include "base/program_name.h"
#include "platform/kernel_handle.h"
#include "resources/resource.h"

namespace {

bool InstanceMutexExists() {
    UniqueKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kProgramName));
    return mutex || GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

bool EndRunningCopy(DWORD timeoutMs) {
    if (!InstanceMutexExists()) return false;
    // Posted, not sent: the running copy may be inside a menu or a dialog of its own, whose loop
    // hands the command on; the exit itself is what is waited for.
    std::vector<UniqueKernelHandle> processes;
    for (HWND window = FindWindowExW(nullptr, nullptr, kProgramName, nullptr); window;
         window = FindWindowExW(nullptr, window, kProgramName, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == 0 || pid == GetCurrentProcessId()) continue;
        UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
        if (!process) continue;
        if (PostMessageW(window, WM_COMMAND, IDM_EXIT, 0)) processes.push_back(std::move(process));
    }
    if (processes.empty()) return false;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (const UniqueKernelHandle& process : processes) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(process.get(), left) != WAIT_OBJECT_0) return false;
    }
    return true;
}
