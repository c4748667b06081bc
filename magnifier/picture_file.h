#pragma once

// The portable rules of the picture export: where the lens picture goes in the 250 x 200 thumbnail,
// which names get ".jpg" or ".png" appended, which of the two formats a chosen name is written in,
// the name the Save dialog suggests and where it opens.
#include <string>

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

// A local date and time, as the clock gives it.
struct PictureTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// The name the Save dialog suggests: the program's name and the date and time, "Optivane
// 2027-01-05 14.03.27". It has no extension of its own (what follows its last dot is the seconds):
// the export adds the one of the type chosen, ".jpg" or ".png".
std::wstring SuggestedPictureName(const wchar_t* programName, const PictureTime& time);

// Whether a folder remembered in the settings file can be where the Save dialog opens, as far as its
// text tells: a full path, with a drive ("C:\Pictures") or a server and share ("\\server\share"),
// of at most 259 characters. A relative one would depend on the working folder.
bool IsFullFolderPath(const wchar_t* folder);

// The folder of a chosen file name, without the backslash that ends it unless it is a drive's
// root ("C:\"): what the export remembers. Empty when the name has no folder.
std::wstring FolderOfName(const wchar_t* name);
