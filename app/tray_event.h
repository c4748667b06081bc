#pragma once

#include <cstdint>

// What the main window does with a mouse message of its tray icon (the callback's lParam).
enum class TrayEventAction {
    None,
    ShowHide,     // post the show/hide command to the main window
    ContextMenu,  // open the context menu at the pointer
};

constexpr uint32_t kTrayLeftButtonDown = 0x0201;   // WM_LBUTTONDOWN
constexpr uint32_t kTrayRightButtonDown = 0x0204;  // WM_RBUTTONDOWN

// Only the presses count: releases, double clicks and moves do nothing, so a double click acts
// only through the press that comes before it.
constexpr TrayEventAction DecideTrayEvent(intptr_t mouseMessage) {
    if (mouseMessage == kTrayLeftButtonDown) return TrayEventAction::ShowHide;
    if (mouseMessage == kTrayRightButtonDown) return TrayEventAction::ContextMenu;
    return TrayEventAction::None;
}
