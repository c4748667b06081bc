#include "platform/theme.h"

#include "platform/registry.h"
#include "platform/system_library.h"

bool NtVersionNumbers(DWORD& major, DWORD& minor, DWORD& build) {
    const auto get =
        ResolveFunction<RtlGetNtVersionNumbersFn>(GetModuleHandleW(L"ntdll.dll"), "RtlGetNtVersionNumbers");
    if (!get) return false;
    get(&major, &minor, &build);
    return true;
}

bool LoadThemeEntries(ThemeEntries& entries) {
    static const HMODULE theme = LoadSystemLibrary(L"uxtheme.dll");
    if (!theme) return false;
    entries.entry49 = ResolveOrdinal<void*>(theme, 49);
    entries.refreshColorPolicy = ResolveOrdinal<ThemeVoidFn>(theme, 104);
    entries.entry106 = ResolveOrdinal<void*>(theme, 106);
    entries.shouldAppsUseDarkMode = ResolveOrdinal<ThemeBoolFn>(theme, 132);
    entries.allowDarkModeForWindow = ResolveOrdinal<ThemeAllowForWindowFn>(theme, 133);
    entries.entry135 = ResolveOrdinal<void*>(theme, 135);
    entries.isDarkModeAllowedForWindow = ResolveOrdinal<ThemeWindowBoolFn>(theme, 137);
    return true;
}

namespace {

struct CompositionAttributeData {
    DWORD attribute;
    void* data;
    SIZE_T size;
};
using SetWindowCompositionAttributeFn = BOOL(WINAPI*)(HWND, CompositionAttributeData*);

constexpr DWORD kCompositionUseDarkModeColors = 26;

}  // namespace

bool SetWindowCompositionDarkColors(HWND window, bool dark) {
    static const auto set = ResolveFunction<SetWindowCompositionAttributeFn>(GetModuleHandleW(L"user32.dll"),
                                                                             "SetWindowCompositionAttribute");
    if (!set) return false;
    BOOL value = dark ? TRUE : FALSE;
    CompositionAttributeData data{kCompositionUseDarkModeColors, &value, sizeof(value)};
    set(window, &data);
    return true;
}

int AppsUseLightThemeSetting() {
    UniqueRegKey key =
        OpenRegKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", KEY_READ);
    if (!key) return -1;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key.get(), L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return -1;
    return value != 0 ? 1 : 0;
}

bool HighContrastOn() {
    HIGHCONTRASTW info{};
    info.cbSize = sizeof(info);
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(info), &info, 0)) return false;
    return (info.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
