#pragma once

#include "platform/message_answer.h"
#include "platform/win.h"

// The commands of the program (the ids of resources/resource.h), in one table: each id or range of
// ids, its name, where it is carried out and what it does. The main window's WM_COMMAND, the
// context menu's choice, the tray icon, the hotkey and the keyboard hook all end here. The lens
// carries out its own keys (magnifier/lens_messages.cpp); of them only F1 and H end here, sent to
// the main window as ID_HELP and ID_SET_HOTKEY.

enum class CommandPlace {
    MainWindow,   // sent to the main window as WM_COMMAND
    ContextMenu,  // carried out by the context menu itself, without reaching the main window
};

struct Command {
    unsigned first = 0;             // the id, or the first of a range
    unsigned last = 0;              // the last id of the range; first for a single id
    const wchar_t* name = nullptr;  // the id's name in resource.h ("ID_SHOW_HIDE", "ID_MODE_FIRST + n")
    CommandPlace place = CommandPlace::MainWindow;
    // What the main window's WM_COMMAND answers after it.
    Answer answer;
    // window: the main window (the context menu's owner); n: the id's place in its range.
    void (*run)(HWND window, int n) = nullptr;
};

// The entry of an id, or null for an id of no command (such as 104, the accelerator without action).
const Command* FindCommand(unsigned id);

// Carries out a command of the main window; the answer of its WM_COMMAND.
Answer RunMainWindowCommand(HWND window, unsigned id);
