// The manifest inside the built program, read by the system's own activation-context functions as
// the loader reads it: per-monitor DPI awareness (version 2, then version 1) where Windows reads
// dpiAwareness, and "true/pm" in dpiAware for the systems before it. Wine makes every process
// DPI-aware whatever its manifest says, so what the declaration does cannot be watched here; what
// the program declares can.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"

namespace {

using QueryActCtxSettingsFn = BOOL(WINAPI*)(DWORD, HANDLE, PCWSTR, PCWSTR, PWSTR, SIZE_T, SIZE_T*);

// A setting of the activation context, or "<absent>".
std::wstring Setting(HANDLE context, const wchar_t* space, const wchar_t* name) {
    const auto query = reinterpret_cast<QueryActCtxSettingsFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryActCtxSettingsW")));
    if (!query) return L"<no QueryActCtxSettingsW>";
    wchar_t value[128] = {};
    SIZE_T written = 0;
    if (!query(0, context, space, name, value, 127, &written)) return L"<absent>";
    return value;
}

TEST(ProgramManifest, DeclaresPerMonitorDpiAwarenessWithTheOlderValueBeside) {
    const std::wstring exe = e2e::ProgramPath();
    ASSERT_FALSE(exe.empty());

    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exe.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "the system does not take the manifest: " << GetLastError();
    EXPECT_EQ(Setting(context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(Setting(context, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
    // Each under its own namespace only.
    EXPECT_EQ(Setting(context, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAwareness"), L"<absent>");
    ReleaseActCtx(context);
}

}  // namespace
