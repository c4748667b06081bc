#include "app/dark_mode_win.h"

#include "platform/dwm.h"
#include "platform/theme.h"

namespace {

// The real system behind the dark-mode decision.
class WindowsDarkModeSystem final : public DarkModeSystem {
public:
    bool Version(uint32_t& major, uint32_t& minor, uint32_t& build) override {
        DWORD a = 0, b = 0, c = 0;
        if (!NtVersionNumbers(a, b, c)) return false;
        major = a;
        minor = b;
        build = c;
        return true;
    }
    int AppsUseLightTheme() override { return AppsUseLightThemeSetting(); }
    bool HighContrast() override { return HighContrastOn(); }

    bool LoadThemeEntries() override {
        if (!::LoadThemeEntries(m_entries)) return false;
        return m_entries.Complete();
    }
    void AllowDarkModeForAppFlag(bool allow) override {
        if (m_entries.entry135) reinterpret_cast<ThemeAllowForAppFn>(m_entries.entry135)(allow);
    }
    void SetPreferredAppMode(int mode) override {
        if (m_entries.entry135) reinterpret_cast<ThemePreferredModeFn>(m_entries.entry135)(mode);
    }
    void RefreshColorPolicy() override {
        if (m_entries.refreshColorPolicy) m_entries.refreshColorPolicy();
    }
    bool ShouldAppsUseDarkMode() override {
        return m_entries.shouldAppsUseDarkMode && m_entries.shouldAppsUseDarkMode();
    }
    bool AllowDarkModeForWindow(DarkModeWindow window, bool allow) override {
        return m_entries.allowDarkModeForWindow && m_entries.allowDarkModeForWindow(static_cast<HWND>(window), allow);
    }
    bool IsDarkModeAllowedForWindow(DarkModeWindow window) override {
        return m_entries.isDarkModeAllowedForWindow && m_entries.isDarkModeAllowedForWindow(static_cast<HWND>(window));
    }
    bool SetCompositionDarkColors(DarkModeWindow window, bool dark) override {
        return SetWindowCompositionDarkColors(static_cast<HWND>(window), dark);
    }
    void SetDarkColorsProperty(DarkModeWindow window, bool dark) override {
        SetPropW(static_cast<HWND>(window), L"UseImmersiveDarkModeColors",
                 reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dark ? 1 : 0)));
    }
    bool SetDwmDarkTitleBar(DarkModeWindow window, bool dark) override {
        return ::SetDwmDarkTitleBar(static_cast<HWND>(window), dark);
    }

private:
    ThemeEntries m_entries;
};

WindowsDarkModeSystem& System() {
    static WindowsDarkModeSystem system;
    return system;
}

DarkMode g_darkMode;

}  // namespace

void InitDarkMode() { g_darkMode.Init(System()); }
bool IsHighContrast() { return HighContrastOn(); }
bool DarkModeActive() { return g_darkMode.Active(); }
bool AllowDarkModeForWindow(HWND window, bool allow) { return g_darkMode.AllowForWindow(System(), window, allow); }
void AllowDarkModeForApp(bool allow) { g_darkMode.AllowForApp(System(), allow); }
void RefreshTitleBarDarkMode(HWND window) { g_darkMode.RefreshTitleBar(System(), window); }
const DarkMode& TheDarkMode() { return g_darkMode; }
