#pragma once

#include <functional>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "settings/lens_settings.h"
#include "settings/profile.h"

// The context menu as plain data: what the menu shows for a given state of the program, built
// afresh each time it opens, and what a chosen command asks for. No Windows types: the Win32
// layer turns the items into menus and the main window carries out the choice.

// One language slot of the archive as the language submenu sees it.
struct MenuLanguage {
    const wchar_t* name = nullptr;  // header text; null when the slot has none
    int completeness = 0;           // percent of the English texts it translates
};

struct ContextMenuState {
    std::vector<MenuLanguage> languages;  // index = slot
    int currentLanguage = 1;
    int mode = 0;  // the lens's window mode, 0..2
    int border = 1;
    int closeByClick = 1;
    int escSetting = 0;  // 0..2
    int follow = 0;      // the lens follows the text caret and the focus too
    int autostart = 0;
    int currentProfile = 0;
    int colorFilter = 0;  // the lens's picture options
    int smoothing = 0;
    int shape = 0;  // 0 rectangle, 1 round
    int crosshair = 0;
    int pointer = 0;                     // the pointer drawn inside the lens
    int docked = 0;                      // the docked band instead of the lens
    std::wstring profileDefaultCaption;  // "Default"
    std::wstring profileCaptionStem;     // "Profile": the submenu's caption and the stem of profiles 1 to 5
    bool layeredWindows = true;          // SetLayeredWindowAttributes exists: the mode items are offered
    bool developerMarker = false;        // language items show their slot number
    std::wstring programName;            // "Optivane"
    std::wstring version;                // "5.88.1"
    std::wstring hotkey;                 // the hotkey in force ("L-Win+ESC"), empty when it cannot fire
    // The language text of an id (never null).
    std::function<const wchar_t*(int)> text;
};

enum MenuItemFlags : unsigned {
    kMenuSeparator = 1u << 0,
    kMenuGrayed = 1u << 1,  // greyed and disabled
    kMenuChecked = 1u << 2,
    kMenuRadio = 1u << 3,     // its check mark is a radio dot, one of a group
    kMenuProfiles = 1u << 4,  // the profile submenu, filled by AppendProfileMenu
};

struct MenuItem {
    std::wstring text;
    unsigned command = 0;
    unsigned flags = 0;
    std::vector<MenuItem> submenu;  // not empty: the item opens this submenu
};

// The "Picture" submenu: the kColorFilterCount colour filters (ID_COLOR_FILTER_FIRST + filter), then
// smoothing, then the two shapes (ID_SHAPE_FIRST + shape), the crosshair and the pointer. The profile
// submenu: the kProfileCount profiles, ID_PROFILE_FIRST + profile number.

// The items of the profile submenu: profile 0's caption, then the stem with "-1" to "-5", the
// current profile checked.
std::vector<MenuItem> ProfileMenuItems(const std::wstring& defaultCaption, const std::wstring& stem,
                                       int currentProfile);

// The items of the main menu; the language and profile submenus hang from the first entries.
std::vector<MenuItem> BuildContextMenu(const ContextMenuState& state);

// The show/hide item: the language's text up to its key hint (a TAB, or the two characters "\t"
// that older texts have), then a TAB and the hotkey in force, or no hint without one.
std::wstring ShowHideItemText(const std::wstring& text, const std::wstring& hotkey);
