// Where the lens picture goes in the exported 250 x 200 thumbnail, the ".jpg" rule of the chosen
// file name, the name the Save dialog suggests and the folders it may open in.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "magnifier/picture_file.h"

namespace {

struct FitCase {
    const char* what;
    int w;
    int h;
    PictureRect want;
};

TEST(PictureFit, FitTable) {
    const FitCase cases[] = {
        // 600 / 250 = 2.4 > 150 / 200: 150 / 2.4 = 62.5 rows, cut to 62, from (200 - 62) / 2 = 69.
        {"600 x 150, wide", 600, 150, {0, 69, 250, 131}},
        // 400 / 200 = 2 > 200 / 250: 200 / 2 = 100 columns from (250 - 100) / 2 = 75.
        {"200 x 400, tall", 200, 400, {75, 0, 175, 200}},
        {"250 x 500, tall", 250, 500, {75, 0, 175, 200}},
        {"500 x 400, the thumbnail's proportions", 500, 400, {0, 0, 250, 200}},
        {"250 x 200, the thumbnail's size", 250, 200, {0, 0, 250, 200}},
        // 1920 / 250 = 7.68: 1080 / 7.68 = 140.6 rows, cut to 140, from 30.
        {"1920 x 1080, a full screen", 1920, 1080, {0, 30, 250, 170}},
        // 301 / 250 = 1.204: 150 / 1.204 = 124.58, cut to 124; (200 - 124) / 2 = 38.
        {"301 x 150, an odd band", 301, 150, {0, 38, 250, 162}},
        // 1000 / 250 = 4: 37.5 rows, cut to 37; (200 - 37) / 2 = 81.5 rounds towards zero.
        {"1000 x 150, an odd remainder", 1000, 150, {0, 81, 250, 118}},
        // 150 / 200 = 0.75 > 0.6: 150 / 0.75 = 200 columns from 25; the picture grows to fit.
        {"150 x 150, smaller than the thumbnail", 150, 150, {25, 0, 225, 200}},
    };
    for (const FitCase& c : cases) {
        const PictureRect r = FitPicture(c.w, c.h);
        EXPECT_EQ(r.left, c.want.left) << c.what;
        EXPECT_EQ(r.top, c.want.top) << c.what;
        EXPECT_EQ(r.right, c.want.right) << c.what;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.what;
    }
}

TEST(PictureFit, JpgExtensionTable) {
    const struct {
        const wchar_t* name;
        bool append;
    } cases[] = {
        {L"C:\\pictures\\lens", true},          // no dot at all
        {L"C:\\pictures\\lens.jpg", false},     // already there
        {L"C:\\pictures\\lens.JPG", false},     // in capitals
        {L"C:\\pictures\\lens.jPg", false},     // in any mix
        {L"C:\\pictures\\lens.jpeg", true},     // another extension stays and gets ".jpg" after it
        {L"C:\\pictures\\lens.png", true},      //
        {L"C:\\pictures\\lens.jpg.txt", true},  // the last dot counts
        {L"C:\\my.pictures\\lens", true},       // the only dot is in a folder name
        {L"C:\\my.jpg\\lens", true},            // even a folder named like the extension
        {L"C:\\pictures\\lens.", true},         // a dot with nothing after it
        {L"C:\\pictures\\lens.jp", true},       // cut short
        {L"C:\\pictures\\.jpg", false},         // the whole name is the extension
        {L"lens.jpgx", true},                   // longer than the extension
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(NeedsJpgExtension(cases[i].name), cases[i].append) << "row " << i;
    }
}

TEST(PictureFit, FormatAndPngExtensionTable) {
    const struct {
        const wchar_t* name;
        unsigned filter;  // 1 JPG, 2 PNG, as the Save dialog hands it back
        PictureFormat format;
        bool hasPng;  // the name already ends in ".png"
    } cases[] = {
        {L"C:\\pictures\\lens", 1, PictureFormat::Jpg, false},
        {L"C:\\pictures\\lens", 2, PictureFormat::Png, false},          // the PNG filter chosen
        {L"C:\\pictures\\lens.png", 1, PictureFormat::Png, true},       // typed under the JPG filter
        {L"C:\\pictures\\lens.PnG", 1, PictureFormat::Png, true},       // in any mix of letters
        {L"C:\\pictures\\lens.jpg", 2, PictureFormat::Png, false},      // the chosen filter decides
        {L"C:\\pictures\\lens.png.jpg", 1, PictureFormat::Jpg, false},  // the last dot counts
        {L"C:\\my.png\\lens", 1, PictureFormat::Jpg, false},            // a folder named like it
        {L"C:\\pictures\\lens.pngx", 1, PictureFormat::Jpg, false},     // longer than the extension
        {L"C:\\pictures\\lens.pn", 2, PictureFormat::Png, false},       // cut short
        {L"C:\\pictures\\lens.jpeg", 0, PictureFormat::Jpg, false},     // no filter index: JPG
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ChosenPictureFormat(cases[i].name, cases[i].filter), cases[i].format) << "row " << i;
        EXPECT_EQ(HasExtension(cases[i].name, L".png"), cases[i].hasPng) << "row " << i;
    }
}

// The suggestion: the program's name, the date with hyphens and the time with dots, each field of
// fixed width; the seconds take the place an extension would, so the export adds the one chosen.
TEST(PictureFit, SuggestedNameTable) {
    const struct {
        PictureTime time;
        const wchar_t* want;
    } cases[] = {
        {{2027, 1, 5, 14, 3, 27}, L"Optivane 2027-01-05 14.03.27"},
        {{2027, 12, 31, 23, 59, 59}, L"Optivane 2027-12-31 23.59.59"},
        {{2030, 10, 1, 0, 0, 0}, L"Optivane 2030-10-01 00.00.00"},
        {{999, 7, 9, 9, 9, 9}, L"Optivane 0999-07-09 09.09.09"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(SuggestedPictureName(L"Optivane", cases[i].time), std::wstring(cases[i].want)) << "case " << i;
    const std::wstring name = SuggestedPictureName(L"Optivane", PictureTime{2027, 1, 5, 14, 3, 27});
    EXPECT_TRUE(NeedsJpgExtension(name.c_str()));
    EXPECT_EQ(ChosenPictureFormat(name.c_str(), 1), PictureFormat::Jpg);
    EXPECT_EQ(ChosenPictureFormat(name.c_str(), kPngFilterIndex), PictureFormat::Png);
}

// A folder from the settings file is used only as a full path; its folder is what a chosen name
// leaves without its file name.
TEST(PictureFit, RememberedFolderTable) {
    const struct {
        const wchar_t* folder;
        bool full;
    } folders[] = {
        {L"C:\\Users\\me\\Pictures", true},
        {L"d:\\", true},
        {L"\\\\server\\share", true},
        {L"\\\\server\\share\\pictures", true},
        {L"", false},
        {L"Pictures", false},
        {L"..\\", false},
        {L"C:Pictures", false},  // the drive's current folder
        {L"\\Pictures", false},  // the current drive's
        {L"\\\\server", false},
        {L"\\\\server\\", false},
        {L"\\\\\\share", false},
        {L"1:\\x", false},
        {nullptr, false},
    };
    for (size_t i = 0; i < std::size(folders); ++i)
        EXPECT_EQ(IsFullFolderPath(folders[i].folder), folders[i].full) << "folder " << i;
    const std::wstring longest = L"C:\\" + std::wstring(256, L'a');
    EXPECT_TRUE(IsFullFolderPath(longest.c_str())) << longest.size();
    EXPECT_FALSE(IsFullFolderPath((longest + L"a").c_str())) << longest.size() + 1;

    const struct {
        const wchar_t* name;
        const wchar_t* folder;
    } names[] = {
        {L"C:\\Users\\me\\Pictures\\a.jpg", L"C:\\Users\\me\\Pictures"},
        {L"C:\\a.jpg", L"C:\\"},
        {L"\\\\server\\share\\a.png", L"\\\\server\\share"},
        {L"a.jpg", L""},
        {nullptr, L""},
    };
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(FolderOfName(names[i].name), std::wstring(names[i].folder)) << "name " << i;
}

}  // namespace
