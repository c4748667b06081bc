#pragma once

// The program's name: the main window's class and title, the single-instance mutex and the message
// a second copy sends, the tray icon's tip, the menu's help item, the settings file ("Optivane.ini")
// and its folder. The string resource IDS_APP_NAME holds the same text.
inline constexpr wchar_t kProgramName[] = L"Optivane";
