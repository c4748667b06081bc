#include "keyboard/hotkey_win.h"

#include "keyboard/hotkey.h"
#include "settings/settings_store.h"

void LoadHotkey(HWND target) {
    const WideString stored = ReadProgramString(L"hk_new");
    ApplyStoredHotkey(stored, target, g_hotkey);
}
