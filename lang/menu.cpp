/*
 * Turns a ContextMenuState into a tree of plain MenuItem values that a Win32 layer can later show.
 * BuildContextMenu is the entry point: it lays out the top level in display order and hangs the
 * language, profile and picture submenus from it, each built from the same state. Numbered choices
 * get a command of a base id plus their index, so a chosen command leads back to the slot, filter,
 * shape, profile or mode by subtraction. Nothing here changes the state or keeps any data between
 * calls, so a menu shows the settings as they were when it was built.
 */
#include "lang/menu.h"

#include <cwchar>

#include "lang/text_catalogue.h"

namespace {

MenuItem Item(std::wstring text, unsigned command, unsigned flags = 0) {
    MenuItem item;
    item.text = std::move(text);
    item.command = command;
    item.flags = flags;
    return item;
}

MenuItem Separator() { return Item(L"", 0, kMenuSeparator); }

unsigned CheckedIf(bool on) { return on ? kMenuChecked : 0u; }

std::wstring Number(int value) { return std::to_wstring(value); }

// "%s / %d %%", or "%d) %s | %d %%" while the developer marker exists.
std::wstring LanguageItemText(const ContextMenuState& state, int slot) {
    // The name must not be null and the slot must be in range; LanguageSubmenu checks both before
    // it calls. Slot 3 with name "Deutsch" and completeness 97 gives "Deutsch / 97 %", or "3)
    // Deutsch | 97 %" with the marker.
    const MenuLanguage& language = state.languages[static_cast<size_t>(slot)];
    const std::wstring percent = Number(language.completeness) + L" %";
    if (state.developerMarker) return Number(slot) + L") " + language.name + L" | " + percent;
    return std::wstring(language.name) + L" / " + percent;
}

std::vector<MenuItem> LanguageSubmenu(const ContextMenuState& state) {
    std::vector<MenuItem> items;
    const int count = static_cast<int>(state.languages.size());
    for (int slot = 0; slot < count; ++slot) {
        const wchar_t* name = state.languages[static_cast<size_t>(slot)].name;
        // Headers of five characters or fewer are not offered; the slot can still be chosen by "lng".
        if (!name || std::wcslen(name) <= 5) continue;
        const unsigned flags = slot == state.currentLanguage ? kMenuGrayed : 0u;
        // The command carries the slot, not the place in the menu, so skipped slots leave gaps in
        // the ids and the later languages keep theirs.
        items.push_back(Item(LanguageItemText(state, slot), ID_LANGUAGE_FIRST + static_cast<unsigned>(slot), flags));
    }
    // These entries are added even when every slot was skipped, so the submenu is never empty.
    items.push_back(Separator());
    items.push_back(Item(L"Translate", ID_TRANSLATE));
    items.push_back(Item(L"Load from File (Unicode)", ID_LOAD_LANGUAGE));
    return items;
}

std::vector<MenuItem> PictureSubmenu(const ContextMenuState& state) {
    std::vector<MenuItem> items;
    for (int filter = 0; filter < kColorFilterCount; ++filter)
        items.push_back(Item(state.text(kTextColorFilterFirst + filter),
                             ID_COLOR_FILTER_FIRST + static_cast<unsigned>(filter),
                             kMenuRadio | CheckedIf(state.colorFilter == filter)));
    items.push_back(Separator());
    items.push_back(Item(state.text(kTextSmoothPicture), ID_SMOOTHING, CheckedIf(state.smoothing != 0)));
    items.push_back(Separator());
    // Every shape value other than 1 counts as the rectangle, so exactly one of the two items is
    // checked.
    for (int shape = 0; shape < 2; ++shape)
        items.push_back(Item(state.text(kTextRectangularLens + shape), ID_SHAPE_FIRST + static_cast<unsigned>(shape),
                             kMenuRadio | CheckedIf((state.shape == 1 ? 1 : 0) == shape)));
    items.push_back(Separator());
    items.push_back(Item(state.text(kTextCrosshair), ID_CROSSHAIR, CheckedIf(state.crosshair != 0)));
    items.push_back(Item(state.text(kTextShowPointer), ID_POINTER, CheckedIf(state.pointer != 0)));
    return items;
}

// The parent item has command 0, as it only opens its submenu.
MenuItem Submenu(std::wstring text, std::vector<MenuItem> items) {
    MenuItem item = Item(std::move(text), 0);
    item.submenu = std::move(items);
    return item;
}

}  // namespace

std::vector<MenuItem> BuildContextMenu(const ContextMenuState& state) {
    // state.text must hold a function, as calling an empty std::function throws. The copy into a
    // std::wstring lets the texts be joined with + below.
    auto text = [&state](int id) { return std::wstring(state.text(id)); };
    std::vector<MenuItem> menu;
    menu.push_back(Submenu(L"Language", LanguageSubmenu(state)));
    menu.push_back(Separator());
    // Kept in a variable because the flag goes on the parent item, not on the profile items inside
    // it.
    MenuItem profiles =
        Submenu(state.profileCaptionStem,
                ProfileMenuItems(state.profileDefaultCaption, state.profileCaptionStem, state.currentProfile));
    profiles.flags |= kMenuProfiles;
    menu.push_back(std::move(profiles));
    menu.push_back(Separator());
    menu.push_back(Item(text(kTextHomepage), ID_HOMEPAGE));
    menu.push_back(Item(text(kTextDonate), ID_DONATE));
    menu.push_back(Separator());
    menu.push_back(Item(text(kTextHelp) + L" (" + state.programName + L" " + state.version + L")", ID_HELP));
    menu.push_back(Separator());
    menu.push_back(Item(text(kTextHotkey), ID_SET_HOTKEY));
    menu.push_back(Item(text(kTextFullScreen), ID_FULL_SCREEN));
    menu.push_back(Item(text(kTextDockedView), ID_DOCKED, CheckedIf(state.docked != 0)));
    menu.push_back(Item(text(kTextCloseByMouseClick), ID_CLOSE_BY_MOUSE, CheckedIf(state.closeByClick != 0)));
    menu.push_back(Item(text(kTextFollowKeyboard), ID_FOLLOW_KEYBOARD, CheckedIf(state.follow != 0)));
    menu.push_back(Separator());
    for (int value = 0; value < 3; ++value)
        menu.push_back(Item(text(kTextEscNone + value), ID_ESC_MODE_FIRST + static_cast<unsigned>(value),
                            CheckedIf(state.escSetting == value)));
    menu.push_back(Separator());
    menu.push_back(Item(ShowHideItemText(text(kTextShowHide), state.hotkey), ID_SHOW_HIDE));
    // Without layered windows the whole block is left out, and the autostart item follows
    // show/hide directly.
    if (state.layeredWindows) {
        menu.push_back(Separator());
        menu.push_back(
            Item(state.programName + L" " + state.version + L" " + text(kTextOptions) + L":", 0, kMenuGrayed));
        // The lens's keys for the modes (F1 is its help).
        static const wchar_t* const keys[3] = {L"F2", L"F3", L"F4"};
        for (int mode = 0; mode < 3; ++mode)
            menu.push_back(Item(text(kTextModeNormal + mode) + L" \t" + keys[mode],
                                ID_MODE_FIRST + static_cast<unsigned>(mode), CheckedIf(state.mode == mode)));
        menu.push_back(Submenu(text(kTextPictureMenu), PictureSubmenu(state)));
        menu.push_back(Separator());
        // Command 0 is also what a dismissed menu yields, so choosing this item does the same as
        // clicking elsewhere.
        menu.push_back(Item(text(kTextCloseMenu), 0));
        // The item is worded as switching the border off, so its check is the reverse of the
        // setting: border 0 shows it checked.
        menu.push_back(Item(text(kTextDisableWindowBorder), ID_WINDOW_BORDER, CheckedIf(state.border == 0)));
    }
    menu.push_back(Item(text(kTextStartWithWindows), ID_AUTOSTART, CheckedIf(state.autostart != 0)));
    menu.push_back(Separator());
    menu.push_back(Item(text(kTextExit), IDM_EXIT));
    return menu;
}

std::vector<MenuItem> ProfileMenuItems(const std::wstring& defaultCaption, const std::wstring& stem,
                                       int currentProfile) {
    std::vector<MenuItem> items;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        std::wstring caption = profile == 0 ? defaultCaption : stem + L"-" + Number(profile);
        // A currentProfile outside 0 to kProfileCount - 1 leaves every item unchecked.
        items.push_back(Item(std::move(caption), ID_PROFILE_FIRST + static_cast<unsigned>(profile),
                             CheckedIf(profile == currentProfile)));
    }
    return items;
}

std::wstring ShowHideItemText(const std::wstring& text, const std::wstring& hotkey) {
    size_t end = text.find(L'\t');
    const size_t escaped = text.find(L"\\t");
    // The earlier of the two hints wins. find gives npos, the largest size_t, when there is none,
    // so the comparison needs no special case: for "Show\tF1" with a real TAB, end is 4 and
    // escaped is npos, and end stays 4. With neither hint, substr keeps the whole text.
    if (escaped < end) end = escaped;
    std::wstring item = text.substr(0, end);
    if (!hotkey.empty()) item += L"\t" + hotkey;
    return item;
}
