#pragma once

#include "platform/win.h"
#include "settings/wide_string.h"

// The current profile, 0 ("Default", section "Program") to 5 ("Profil-5"). Read from "m_profil"
// as stored; loading and saving the lens settings clamp it into range.
extern int g_currentProfile;

// The captions of the profile submenu: profile 0's and the stem of the others (also the
// submenu's own caption). The context menu sets them to the current language before use.
extern WideString g_profileDefaultCaption;
extern WideString g_profileCaptionStem;

// Command ids of the submenu items: 33110 + profile number.
constexpr UINT kProfileCommandFirst = 33110;
constexpr UINT kProfileCommandLast = 33115;

// Reads "m_profil" into the current profile number, keeping it when the key is absent.
void LoadCurrentProfileNumber();

// Fills an empty popup menu with the six profile items, the current one checked; returns 1.
int AppendProfileMenu(HMENU submenu);

// The item id was chosen: make that profile current, store its number and load its settings.
// The settings of the profile left behind are not written first.
void SelectProfile(UINT id);
