#pragma once

#include "base/wide_string.h"
#include "platform/win.h"
#include "resources/resource.h"
#include "settings/lens_settings.h"

// The current profile, 0 ("Default", section "Program") to 5 ("Profil-5"). Read from "m_profil"
// as stored; loading and saving the lens settings clamp it into range.
extern int g_currentProfile;

// The captions of the profile submenu: profile 0's and the stem of the others (also the
// submenu's own caption). The context menu sets them to the current language before use.
extern WideString g_profileDefaultCaption;
extern WideString g_profileCaptionStem;

// Reads "m_profil" into the current profile number, keeping it when the key is absent.
void LoadCurrentProfileNumber();

// Fills an empty popup menu with the six profile items (ID_PROFILE_FIRST + profile number), the
// current one checked; returns 1.
int AppendProfileMenu(HMENU submenu);

// The item id was chosen: make that profile current, store its number and return its settings,
// read with inMemory as the current values (inMemory itself for an id outside the submenu). The
// settings of the profile left behind are not written first.
LensSettings SelectProfile(UINT id, const LensSettings& inMemory);
