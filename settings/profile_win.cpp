#include "settings/profile_win.h"

#include "settings/ini_names.h"
#include "settings/profile.h"
#include "settings/settings_store.h"

int g_currentProfile = 0;
WideString g_profileDefaultCaption(L"Default");
WideString g_profileCaptionStem(L"Profile");

void LoadCurrentProfileNumber() { g_currentProfile = ReadProgramInt(kKeyProfile, g_currentProfile); }

LensSettings SelectProfile(UINT id, const LensSettings& inMemory) {
    if (id < ID_PROFILE_FIRST || id > ID_PROFILE_LAST) return inMemory;
    g_currentProfile = static_cast<int>(id - ID_PROFILE_FIRST);
    WriteProgramInt(kKeyProfile, g_currentProfile);
    return LoadProfileSettings(inMemory);
}
