#pragma once

#include "lang/language_archive.h"

// The language archive's Windows half: the archive in a module file, the user's language and
// translation files.

// Finds and decodes the archive in the program's own file; on failure it has shown "Alert" and
// posted the quit request.
bool LoadLanguageArchive();
// The same from another module file, without the message (the tests read a built program this way).
bool LoadLanguageArchiveFrom(const wchar_t* modulePath);
bool LoadLanguageArchiveFrom(const wchar_t* modulePath, LanguageArchive& archive);
// Sets the current language from the user's default UI language.
void ChooseDefaultLanguage();
// Reads a translation file (UTF-16 with byte-order mark, otherwise the ANSI code page); from then on
// every lookup uses it, each text cut to kMaxLoadedText. False, changing nothing, when the file
// cannot be opened.
bool LoadTranslationFile(const wchar_t* path);
// The same into another archive object.
bool ReadTranslationFile(const wchar_t* path, LanguageArchive& archive);
void ShowAlert(const wchar_t* text);
