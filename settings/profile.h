#pragma once

#include "base/wide_string.h"

// Six profiles, 0 to 5; the current one is clamped into this range before its section is used.
constexpr int kProfileCount = 6;

// "Program" for profile 0, "Profil-1" to "Profil-5" for the others.
WideString ProfileSection(int profile);

// A submenu caption of profiles 1 to 5: the stem, "-" and the number ("Profile-3").
WideString ProfileCaption(const WideString& stem, int profile);

// The number clamped to 0..5.
int ClampProfile(int profile);
