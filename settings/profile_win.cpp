/*
 * Keeps the current profile number in one global shared by loading, the submenu's check mark and
 * selection. A choice goes from item id to number, then to the stored key, and last to the
 * settings read.
 */
#include "settings/profile_win.h"

#include "settings/ini_names.h"
#include "settings/profile.h"
#include "settings/settings_store.h"

int g_currentProfile = 0;
WideString g_profileDefaultCaption(L"Default");
WideString g_profileCaptionStem(L"Profile");

void LoadCurrentProfileNumber() { g_currentProfile = ReadProgramInt(kKeyProfile, g_currentProfile); }

int AppendProfileMenu(HMENU submenu) {
    for (int profile = 0; profile < kProfileCount; ++profile) {
        UINT id = ID_PROFILE_FIRST + static_cast<UINT>(profile);
        WideString caption = profile == 0 ? g_profileDefaultCaption : ProfileCaption(g_profileCaptionStem, profile);
        AppendMenuW(submenu, MF_STRING, id, caption);
        // The number is compared as stored, so with a value outside 0 to 5 no item is checked.
        CheckMenuItem(submenu, id, MF_BYCOMMAND | (profile == g_currentProfile ? MF_CHECKED : MF_UNCHECKED));
    }
    return 1;
}

LensSettings SelectProfile(UINT id, const LensSettings& inMemory) {
    if (id < ID_PROFILE_FIRST || id > ID_PROFILE_LAST) return inMemory;
    g_currentProfile = static_cast<int>(id - ID_PROFILE_FIRST);
    WriteProgramInt(kKeyProfile, g_currentProfile);
    return LoadProfileSettings(inMemory);
}
