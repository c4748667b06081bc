#pragma once

// The current language slot (0 German, 1 English, ...), stored under "lng".
extern int g_currentLanguage;

// Finds and decodes the archive in the program's own file; on failure it has shown "Alert".
bool LoadLanguageArchive();
void ChooseDefaultLanguage();
// The text of an id in the current language, with the English fall-back; never null.
const wchar_t* GetLanguageText(int id);
