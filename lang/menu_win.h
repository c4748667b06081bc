#pragma once

#include <string>
#include <vector>

#include "lang/menu.h"
#include "platform/menu_handle.h"
#include "platform/win.h"

class LanguageArchive;

// The Win32 side of the context menu and of the translator tools.

// Fills an empty popup menu with the profile items: each appended, then checked or unchecked by
// its id; returns 1. Without items: those of the current profile and captions.
int AppendProfileMenu(HMENU submenu, const std::vector<MenuItem>& items);
int AppendProfileMenu(HMENU submenu);

// A popup menu holding the items; the submenus belong to it and go with it.
UniqueMenu CreateMenuFromItems(const std::vector<MenuItem>& items);

// Brings window to the foreground, shows the items as a popup menu at the pointer and waits for the
// choice: the chosen command, or 0 when the menu was dismissed. The menus are gone on return.
int TrackMenuItems(HWND window, const std::vector<MenuItem>& items);

// The language slots of the archive for the language submenu.
void AddArchiveLanguages(ContextMenuState& state, const LanguageArchive& archive);

// "AtlMiscX.cpp" in the current folder turns on the numbered language items.
inline constexpr wchar_t kDeveloperMarkerFile[] = L"AtlMiscX.cpp";
bool DeveloperMarkerPresent();

// "translate_" + program name + ".txt" in the temporary folder.
std::wstring TranslationTemplatePath(const wchar_t* programName);

// Writes the template of the English texts to the temporary folder and opens it in the user's
// editor. When the file cannot be written, a "Translate" box says why and nothing is opened.
// Returns whether the file was written.
bool ExportTranslationTemplate(const LanguageArchive& archive, const wchar_t* programName);
bool ExportTranslationTemplate();

// Asks for a translation file, loads it into the archive and reports its completeness in a box
// titled "Translate". Cancelled, or with a file that cannot be read, nothing changes and nothing is
// shown. Returns whether a file was loaded.
bool LoadTranslationWithReport(LanguageArchive& archive);
bool LoadTranslationWithReport();
