/*
 * Turns profile numbers into section names and captions; only ClampProfile checks the range, so 7
 * passed straight to ProfileSection gives "Profil-7".
 */
#include "settings/profile.h"

#include "settings/ini_names.h"
#include "settings/value_forms.h"

WideString ProfileSection(int profile) {
    if (profile == 0) return WideString(kProgramSection);
    return kProfileSectionPrefix + FormatIniInt(profile);
}

WideString ProfileCaption(const WideString& stem, int profile) { return stem + L"-" + FormatIniInt(profile); }

int ClampProfile(int profile) {
    if (profile > kProfileCount - 1) return kProfileCount - 1;
    if (profile < 0) return 0;
    return profile;
}
