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

// The long form of an existing path, or the path as given.
std::wstring LongPath(const std::wstring& path) {
    const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return path;
    std::wstring longPath(needed, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), longPath.data(), needed);
    if (length == 0 || length >= needed) return path;
    longPath.resize(length);
    return longPath;
}

// The program file of a process, or "" when it cannot be read.
std::wstring ProgramOf(HANDLE process) {
    wchar_t image[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process, 0, image, &length)) return std::wstring();
    return std::wstring(image, length);
}

// Every copy of another process when `programs` is null, else those started from one of them.
bool EndCopies(const std::vector<std::wstring>* programs, DWORD timeoutMs) {
    if (!InstanceMutexExists()) return false;
    // Posted, not sent: the running copy may be inside a menu or a dialog of its own, whose loop
    // hands the command on; the exit itself is what is waited for.
    std::vector<UniqueKernelHandle> processes;
    for (HWND window = FindWindowExW(nullptr, nullptr, kProgramName, nullptr); window;
         window = FindWindowExW(nullptr, window, kProgramName, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == 0 || pid == GetCurrentProcessId()) continue;
        const DWORD access = programs ? SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION : SYNCHRONIZE;
        UniqueKernelHandle process(OpenProcess(access, FALSE, pid));
        if (!process) continue;
        if (programs) {
            const std::wstring program = ProgramOf(process.get());
            bool ours = false;
            for (const std::wstring& candidate : *programs) ours = ours || SameProgramFile(program, candidate);
            if (!ours) continue;
        }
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

}  // namespace

bool EndRunningCopy(DWORD timeoutMs) { return EndCopies(nullptr, timeoutMs); }

bool EndRunningCopyOf(const std::vector<std::wstring>& programs, DWORD timeoutMs) {
    return EndCopies(&programs, timeoutMs);
}

bool SameProgramFile(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    const std::wstring longA = LongPath(a);
    const std::wstring longB = LongPath(b);
    return CompareStringOrdinal(longA.c_str(), static_cast<int>(longA.size()), longB.c_str(),
                                static_cast<int>(longB.size()), TRUE) == CSTR_EQUAL;
}
