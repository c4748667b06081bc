#pragma once

// The section and key names of the settings file, each written once.

// Sections: "Program" holds the program-wide keys and profile 0; profiles 1 to 5 have "Profil-N".
inline constexpr const wchar_t* kProgramSection = L"Program";
inline constexpr const wchar_t* kProfileSectionPrefix = L"Profil-";

// Program-wide keys of section "Program".
inline constexpr const wchar_t* kKeyLanguage = L"lng";
inline constexpr const wchar_t* kKeyHotkey = L"hk_new";
inline constexpr const wchar_t* kKeyProfile = L"m_profil";
inline constexpr const wchar_t* kKeyWriteTest = L"TestIni";           // the settings-file choice's write test
inline constexpr const wchar_t* kFinalTestValue = L"eeee";            // what the write test leaves in the file
inline constexpr const wchar_t* kKeyExportFolder = L"export_folder";  // where the last picture was saved

// The lens keys of a profile, in the order they are read and written.
inline constexpr const wchar_t* kKeyCx = L"cx";
inline constexpr const wchar_t* kKeyCy = L"cy";
inline constexpr const wchar_t* kKeyZoom = L"zoom";
inline constexpr const wchar_t* kKeyZoomMode = L"zoom_mode";
inline constexpr const wchar_t* kKeyFullScreen = L"full_screen";
inline constexpr const wchar_t* kKeyWindowBorder = L"window_border";
inline constexpr const wchar_t* kKeyCloseByMouseDown = L"close_by_mouse_down";
inline constexpr const wchar_t* kKeyAlwaysHideByEsc = L"always_hide_by_esc";
inline constexpr const wchar_t* kKeyFollow = L"follow";
inline constexpr const wchar_t* kKeySmoothing = L"smoothing";
inline constexpr const wchar_t* kKeyColorFilter = L"color_filter";
inline constexpr const wchar_t* kKeyShape = L"shape";
inline constexpr const wchar_t* kKeyCrosshair = L"crosshair";
inline constexpr const wchar_t* kKeyPointer = L"pointer";
inline constexpr const wchar_t* kKeyFullScreenMonitor = L"full_screen_monitor";
inline constexpr const wchar_t* kKeyKeepOnScreen = L"keep_on_screen";
inline constexpr const wchar_t* kKeyDocked = L"docked";
