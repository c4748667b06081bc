#include "lang/context_menu.h"

// The context menu and the translator tools are not built yet.
void ShowContextMenu(HWND) {}
void ExportTranslation() {}
void LoadLanguageFromFile(HWND) {}
