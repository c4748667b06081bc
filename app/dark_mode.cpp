#include "app/dark_mode.h"

void DarkMode::Init(DarkModeSystem& system) {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    if (!system.Version(major, minor, build)) return;
    m_build = build & kBuildMask;
    // Dark title bars exist from Windows 10 on; the minor version plays no part.
    if (major < 10) return;
    if (m_build >= kDwmDarkAttributeBuild) {
        // The documented attribute and the user's stored choice: no numbered theme entry is needed.
        m_means = TitleBarMeans::DwmAttribute;
        m_supported = true;
    } else {
        if (!system.LoadThemeEntries()) return;
        m_means = m_build >= kPreferredModeBuild ? TitleBarMeans::CompositionAttribute : TitleBarMeans::WindowProperty;
        m_supported = true;
        AllowForApp(system, true);
        system.RefreshColorPolicy();
    }
    m_enabled = UserWantsDark(system) && !system.HighContrast();
}

bool DarkMode::UserWantsDark(DarkModeSystem& system) const {
    const int light = system.AppsUseLightTheme();
    if (light >= 0) return light == 0;
    // Not stored: only the theme's own answer is left, where it exists.
    return m_means != TitleBarMeans::DwmAttribute && system.ShouldAppsUseDarkMode();
}

bool DarkMode::AllowForWindow(DarkModeSystem& system, DarkModeWindow window, bool allow) {
    if (!m_supported) return false;
    if (m_means == TitleBarMeans::DwmAttribute) return true;  // nothing to allow
    return system.AllowDarkModeForWindow(window, allow);
}

void DarkMode::AllowForApp(DarkModeSystem& system, bool allow) {
    if (!m_supported || m_means == TitleBarMeans::DwmAttribute) return;
    if (m_build < kPreferredModeBuild)
        system.AllowDarkModeForAppFlag(allow);
    else
        system.SetPreferredAppMode(allow ? 1 : 0);
}

void DarkMode::RefreshTitleBar(DarkModeSystem& system, DarkModeWindow window) {
    if (!m_supported) return;
    switch (m_means) {
        case TitleBarMeans::DwmAttribute:
            system.SetDwmDarkTitleBar(window, UserWantsDark(system) && !system.HighContrast());
            break;
        case TitleBarMeans::CompositionAttribute:
        case TitleBarMeans::WindowProperty: {
            const bool dark =
                system.IsDarkModeAllowedForWindow(window) && UserWantsDark(system) && !system.HighContrast();
            if (m_means == TitleBarMeans::CompositionAttribute)
                system.SetCompositionDarkColors(window, dark);
            else
                system.SetDarkColorsProperty(window, dark);
            break;
        }
        case TitleBarMeans::None: break;
    }
}
