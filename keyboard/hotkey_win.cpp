#include "keyboard/hotkey_win.h"

// The hotkey, the hook and the dialog are not built yet.
void LoadHotkey(HWND) {}
void InstallKeyboardHook() {}
void ShowHotkeyDialog(HWND) {}
