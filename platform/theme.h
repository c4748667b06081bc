#pragma once

#include "platform/win.h"

// What a dark title bar needs of the system, each resolved at run time and null when missing: the
// version numbers from ntdll, the theme library's numbered entries, the composition function of
// user32 and the user's stored light/dark choice. The documented DWM window attribute is in
// platform/dwm.h.

using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
using ThemeVoidFn = void(WINAPI*)();
using ThemeBoolFn = bool(WINAPI*)();
using ThemeAllowForAppFn = bool(WINAPI*)(bool);  // ordinal 135 before build 18362
using ThemePreferredModeFn = int(WINAPI*)(int);  // ordinal 135 from build 18362 on
using ThemeAllowForWindowFn = bool(WINAPI*)(HWND, bool);
using ThemeWindowBoolFn = bool(WINAPI*)(HWND);

struct ThemeEntries {
    void* entry49 = nullptr;                                 // needed, never called
    ThemeVoidFn refreshColorPolicy = nullptr;                // 104
    void* entry106 = nullptr;                                // looked up, never needed
    ThemeBoolFn shouldAppsUseDarkMode = nullptr;             // 132
    ThemeAllowForWindowFn allowDarkModeForWindow = nullptr;  // 133
    void* entry135 = nullptr;                                // its type depends on the build
    ThemeWindowBoolFn isDarkModeAllowedForWindow = nullptr;  // 137
    bool Complete() const {
        return entry49 && refreshColorPolicy && shouldAppsUseDarkMode && allowDarkModeForWindow && entry135 &&
               isDarkModeAllowedForWindow;
    }
};

// RtlGetNtVersionNumbers of the loaded ntdll; false when it is missing.
bool NtVersionNumbers(DWORD& major, DWORD& minor, DWORD& build);
// Loads the theme library (kept for the process) and looks its entries up; false when it is missing.
bool LoadThemeEntries(ThemeEntries& entries);
// Window attribute 26 through SetWindowCompositionAttribute; false when the function is missing.
bool SetWindowCompositionDarkColors(HWND window, bool dark);
// The user's "apps use light theme" value: 1 light, 0 dark, -1 when it is not stored.
int AppsUseLightThemeSetting();
// Whether high contrast is on; false when the system does not answer.
bool HighContrastOn();
