#pragma once

// The portable rules of the picture export: where the lens picture goes in the 250 x 200 thumbnail,
// which names get ".jpg" or ".png" appended, and which of the two formats a chosen name is written in.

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

// Whether what follows the last "." of `name` (the dot included) is `extension` in any mix of
// capital and small letters; `extension` is given in small letters.
bool HasExtension(const wchar_t* name, const wchar_t* extension);

// The two formats of the export: the thumbnail as JPEG, or the lens picture at its full size as PNG.
enum class PictureFormat { Jpg, Png };

// The Save dialog's filter entries, the first (JPG) being 1.
inline constexpr unsigned kPngFilterIndex = 2;

// The format a name chosen in the Save dialog is written in: PNG when the PNG filter was chosen or
// the name ends in ".png", else JPG.
PictureFormat ChosenPictureFormat(const wchar_t* name, unsigned filterIndex);
