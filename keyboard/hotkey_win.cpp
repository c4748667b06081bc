#include "keyboard/hotkey_win.h"

#include "keyboard/hotkey.h"
#include "settings/ini_names.h"
#include "settings/settings_store.h"

void LoadHotkey(HWND target) {
    const WideString stored = ReadProgramString(kKeyHotkey);
    ApplyStoredHotkey(stored, target, g_hotkey);
}
