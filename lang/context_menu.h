#pragma once

#include "platform/win.h"

// Opens the context menu at the pointer and carries out the chosen item.
void ShowContextMenu(HWND owner);
// The translator tools of the language submenu.
void ExportTranslation();
void LoadLanguageFromFile(HWND owner);
