#pragma once

// The portable rules of the picture export: where the lens picture goes in the 250 x 200 thumbnail,
// and which names get ".jpg" appended.

inline constexpr int kPictureWidth = 250;
inline constexpr int kPictureHeight = 200;

struct PictureRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The lens picture of w by h fitted into the thumbnail with its proportions kept and centred; the
// rest of the thumbnail stays white.
PictureRect FitPicture(int w, int h);

// Whether a chosen file name needs ".jpg" appended: it has no "." at all, or what follows its last
// "." (the dot included) is not ".jpg" in any mix of capital and small letters.
bool NeedsJpgExtension(const wchar_t* name);
