#pragma once

#include <cstdint>

#include "base/window_messages.h"

// What the main window does with a mouse message of its tray icon (the callback's lParam).
enum class TrayEventAction {
    None,
    ShowHide,     // post the show/hide command to the main window
    ContextMenu,  // open the context menu at the pointer
};

// Only the presses count: releases, double clicks and moves do nothing, so a double click acts
// only through the press that comes before it.
constexpr TrayEventAction DecideTrayEvent(intptr_t mouseMessage) {
    if (mouseMessage == kWmLButtonDown) return TrayEventAction::ShowHide;
    if (mouseMessage == kWmRButtonDown) return TrayEventAction::ContextMenu;
    return TrayEventAction::None;
}
