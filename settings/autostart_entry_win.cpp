#include "settings/autostart_entry_win.h"

#include "platform/module_path.h"
#include "platform/registry.h"
#include "settings/autostart_entry.h"

namespace {

constexpr DWORD kProbeCapacityBytes = 1024;

// The value holds the text's characters without a terminating NUL.
bool WriteCommand(HKEY key, const wchar_t* valueName, const WideString& command) {
    DWORD bytes = static_cast<DWORD>(command.Length()) * sizeof(wchar_t);
    return RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.Chars()), bytes) ==
           ERROR_SUCCESS;
}

}  // namespace

int ProbeAutostart(const wchar_t* valueName) { return ProbeAutostartIn(HKEY_CURRENT_USER, kRunKey, valueName); }

int ProbeAutostartIn(HKEY root, const wchar_t* subKey, const wchar_t* valueName) {
    WideString expected = AutostartCommand(ModuleFileName(GetModuleHandleW(nullptr)));
    // Reading needs no more than query access: a Run key that the user may read but not write
    // still shows the value.
    UniqueRegKey key = OpenRegKey(root, subKey, KEY_QUERY_VALUE);
    if (!key) return 0;

    // One spare code unit beyond the 1024 bytes keeps a value of exactly that size terminated.
    wchar_t stored[kProbeCapacityBytes / sizeof(wchar_t) + 1] = {};
    DWORD bytes = kProbeCapacityBytes;
    if (RegQueryValueExW(key.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &bytes) !=
        ERROR_SUCCESS)
        return 0;

    if (!(WideString(stored) == expected)) {
        // Write access only for a rewrite; without it the value stays as it is.
        UniqueRegKey writable = OpenRegKey(root, subKey, KEY_SET_VALUE);
        if (writable) WriteCommand(writable.get(), valueName, expected);
    }
    return 1;
}

int EnableAutostart(HMODULE module, const wchar_t* valueName) {
    return EnableAutostartIn(HKEY_CURRENT_USER, kRunKey, module, valueName);
}

int EnableAutostartIn(HKEY root, const wchar_t* subKey, HMODULE module, const wchar_t* valueName) {
    // A fresh user profile may have no Run key yet: it is made, as the system would make it.
    HKEY created = nullptr;
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr) != ERROR_SUCCESS)
        return 0;
    UniqueRegKey key(created);
    return WriteCommand(key.get(), valueName, AutostartCommand(ModuleFileName(module))) ? 1 : 0;
}

int DisableAutostart(const wchar_t* valueName) {
    UniqueRegKey key = OpenRegKey(HKEY_CURRENT_USER, kRunKey, KEY_SET_VALUE);
    if (!key) return 0;
    return RegDeleteValueW(key.get(), valueName) == ERROR_SUCCESS ? 1 : 0;
}
