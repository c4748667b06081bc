#pragma once

#include <cstdint>

// The dark title bar's whole decision, free of Windows: which system calls are made at start-up and
// for the main window, from the system's version, the means it has and the user's choices. The
// Windows half (app/dark_mode_win) hands in the real system; the tests hand in a recording one.

using DarkModeWindow = void*;

// The system as the decision sees it. Queries answer; the other calls are the ones with effect.
class DarkModeSystem {
public:
    virtual ~DarkModeSystem() = default;
    // Major, minor and build number as the system reports them; false when it cannot tell.
    virtual bool Version(uint32_t& major, uint32_t& minor, uint32_t& build) = 0;
    // The user's "apps use light theme" choice: 1 light, 0 dark, -1 when it is not stored.
    virtual int AppsUseLightTheme() = 0;
    virtual bool HighContrast() = 0;

    // The theme library's numbered entries, for builds without the documented window attribute.
    virtual bool LoadThemeEntries() = 0;                   // false: library or a needed entry missing
    virtual void AllowDarkModeForAppFlag(bool allow) = 0;  // builds before 18362
    virtual void SetPreferredAppMode(int mode) = 0;        // builds from 18362 on: 1 allow dark
    virtual void RefreshColorPolicy() = 0;                 // once at start-up
    virtual bool ShouldAppsUseDarkMode() = 0;              // the user's choice as the theme sees it
    virtual bool AllowDarkModeForWindow(DarkModeWindow window, bool allow) = 0;
    virtual bool IsDarkModeAllowedForWindow(DarkModeWindow window) = 0;
    // Window attribute 26 through the composition function; false when that function is missing.
    virtual bool SetCompositionDarkColors(DarkModeWindow window, bool dark) = 0;
    // The window property "UseImmersiveDarkModeColors" (builds before 18362).
    virtual void SetDarkColorsProperty(DarkModeWindow window, bool dark) = 0;

    // The documented window attribute for a dark title bar (DWMWA_USE_IMMERSIVE_DARK_MODE).
    virtual bool SetDwmDarkTitleBar(DarkModeWindow window, bool dark) = 0;
};

enum class TitleBarMeans {
    None,
    DwmAttribute,          // the documented attribute: builds from 19041 on
    CompositionAttribute,  // builds 18362 to 19040
    WindowProperty,        // builds before 18362
};

inline constexpr uint32_t kBuildMask = 0x0FFFFFFF;  // the top 4 bits of a reported build are flags
inline constexpr uint32_t kPreferredModeBuild = 18362;
inline constexpr uint32_t kDwmDarkAttributeBuild = 19041;

class DarkMode {
public:
    // Reads the system once; call only when the process is DPI-aware.
    void Init(DarkModeSystem& system);
    bool Active() const { return m_supported && m_enabled; }
    bool Supported() const { return m_supported; }
    bool Enabled() const { return m_enabled; }
    uint32_t Build() const { return m_build; }
    TitleBarMeans Means() const { return m_means; }

    bool AllowForWindow(DarkModeSystem& system, DarkModeWindow window, bool allow);
    void AllowForApp(DarkModeSystem& system, bool allow);
    void RefreshTitleBar(DarkModeSystem& system, DarkModeWindow window);

private:
    bool UserWantsDark(DarkModeSystem& system) const;

    uint32_t m_build = 0;
    bool m_supported = false;
    bool m_enabled = false;
    TitleBarMeans m_means = TitleBarMeans::None;
};
