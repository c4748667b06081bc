#include "settings/settings_file.h"

#include "settings/settings_store.h"

// Not chosen yet: SettingsPath stays empty.
void LocateSettingsFile() {}
