#include "settings/profiles.h"

int g_currentProfile = 0;

// Profiles are not built yet: the current profile stays 0.
void LoadCurrentProfileNumber() {}
