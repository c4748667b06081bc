#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

struct MenuTraits {
    using Handle = HMENU;
    static void Close(HMENU menu) noexcept { DestroyMenu(menu); }
};

// A menu from CreatePopupMenu, destroyed with its submenus by DestroyMenu.
using UniqueMenu = UniqueHandle<MenuTraits>;
