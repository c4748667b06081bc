#include "lang/language_archive.h"

int g_currentLanguage = 1;

// The archive is not built into the program yet: there is nothing to load and no text to find.
bool LoadLanguageArchive() { return true; }
void ChooseDefaultLanguage() { g_currentLanguage = 1; }
const wchar_t* GetLanguageText(int id) { return (id > 254 || id < 0) ? L"255<" : L"?STRING?"; }
