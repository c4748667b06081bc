#pragma once

// The current profile, 0 ("Default", section "Program") to 5 ("Profil-5").
extern int g_currentProfile;

// Reads "m_profil" into the current profile number.
void LoadCurrentProfileNumber();
