#pragma once

// Chooses the settings file (command line, program folder or application data) into SettingsPath.
void LocateSettingsFile();
