/*
 * Ties the profile submenu to one global number: item n gets the id 33110 + n, and selection
 * subtracts the same base, so id 33113 makes profile 3 current, stores it and reloads the
 * settings.
 */
#include "settings/profiles.h"

#include "settings/profile_names.h"
#include "settings/settings_store.h"

int g_currentProfile = 0;
WideString g_profileDefaultCaption(L"Default");
WideString g_profileCaptionStem(L"Profile");

void LoadCurrentProfileNumber() { g_currentProfile = ReadProgramInt(L"m_profil", g_currentProfile); }

int AppendProfileMenu(HMENU submenu) {
    for (int profile = 0; profile < kProfileCount; ++profile) {
        UINT id = kProfileCommandFirst + static_cast<UINT>(profile);
        WideString caption = profile == 0 ? g_profileDefaultCaption : ProfileCaption(g_profileCaptionStem, profile);
        AppendMenuW(submenu, MF_STRING, id, caption);
        CheckMenuItem(submenu, id, MF_BYCOMMAND | (profile == g_currentProfile ? MF_CHECKED : MF_UNCHECKED));
    }
    return 1;
}

void SelectProfile(UINT id) {
    if (id < kProfileCommandFirst || id > kProfileCommandLast) return;
    g_currentProfile = static_cast<int>(id - kProfileCommandFirst);
    WriteProgramInt(L"m_profil", g_currentProfile);
    // The load is passed no profile number, so the global has to be set before it.
    LoadProfileSettings();
}
