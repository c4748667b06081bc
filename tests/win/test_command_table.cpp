// The command table: where a chosen id is carried out (by the context menu itself or by the main
// window), its name and its place in its range, for the ids at the edges of every range.
#include <gtest/gtest.h>

#include <iterator>

#include "app/command_table.h"

namespace {

// What a lookup comes to in this test: Nowhere stands for a null result from FindCommand, and the
// other two for the place of the command found.
enum class Where { Nowhere, Menu, MainWindow };

TEST(CommandTable, EachIdFindsItsPlaceAndItsNumberInItsRange) {
    struct Row {
        unsigned id;
        Where where;
        // Counted from zero, so the first id of a range and a command with a single id both have
        // 0. In a Nowhere row this and the name are only fillers that are not compared.
        int n;  // the id's place in its range
        const wchar_t* name;
    };
    // Where ranges adjoin, the rows on both sides of the border fix it: 20015 is still number 2 of
    // the range from 20013, while 20016 must be number 0 under another name, not number 3.
    const Row rows[] = {
        {0, Where::Nowhere, 0, nullptr},
        {104, Where::Nowhere, 0, nullptr},  // the accelerator without action
        {105, Where::MainWindow, 0, L"IDM_EXIT"},
        {11109, Where::Nowhere, 0, nullptr},
        {11110, Where::Menu, 0, L"ID_MODE_FIRST + n"},
        {11112, Where::Menu, 2, L"ID_MODE_FIRST + n"},
        {11113, Where::Nowhere, 0, nullptr},
        {20012, Where::Menu, 0, L"ID_CLOSE_BY_MOUSE"},
        {20013, Where::Menu, 0, L"ID_ESC_MODE_FIRST + n"},
        {20015, Where::Menu, 2, L"ID_ESC_MODE_FIRST + n"},
        {20016, Where::Menu, 0, L"ID_FOLLOW_KEYBOARD"},
        {20017, Where::Nowhere, 0, nullptr},
        {20019, Where::Nowhere, 0, nullptr},
        {20020, Where::Menu, 0, L"ID_COLOR_FILTER_FIRST + n"},
        {20023, Where::Menu, 3, L"ID_COLOR_FILTER_FIRST + n"},
        {20024, Where::Menu, 0, L"ID_SMOOTHING"},
        {20025, Where::Menu, 0, L"ID_SHAPE_FIRST + n"},
        {20026, Where::Menu, 1, L"ID_SHAPE_FIRST + n"},
        {20027, Where::Menu, 0, L"ID_CROSSHAIR"},
        {20028, Where::Menu, 0, L"ID_POINTER"},
        {20029, Where::Nowhere, 0, nullptr},
        {32773, Where::MainWindow, 0, L"ID_SHOW_HIDE"},
        {32774, Where::Nowhere, 0, nullptr},
        {32779, Where::MainWindow, 0, L"ID_SET_MODE1 + n"},
        {32781, Where::MainWindow, 2, L"ID_SET_MODE1 + n"},
        {32782, Where::Nowhere, 0, nullptr},
        {33000, Where::MainWindow, 0, L"ID_LANGUAGE_FIRST + n"},
        {33100, Where::MainWindow, 100, L"ID_LANGUAGE_FIRST + n"},
        {33101, Where::MainWindow, 0, L"ID_TRANSLATE"},
        {33103, Where::MainWindow, 0, L"ID_ZOOM_OUT"},
        {33104, Where::Nowhere, 0, nullptr},
        {33109, Where::Nowhere, 0, nullptr},
        {33110, Where::Menu, 0, L"ID_PROFILE_FIRST + n"},
        {33115, Where::Menu, 5, L"ID_PROFILE_FIRST + n"},
        {33116, Where::Nowhere, 0, nullptr},
        {33121, Where::MainWindow, 0, L"ID_LOAD_LANGUAGE"},
        {2222, Where::Nowhere, 0, nullptr},  // the lens's own commands are not the program's
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const Command* command = FindCommand(r.id);
        Where where = Where::Nowhere;
        // Any place other than ContextMenu is taken as MainWindow, so a further CommandPlace value
        // would need a case of its own here.
        if (command) where = command->place == CommandPlace::ContextMenu ? Where::Menu : Where::MainWindow;
        EXPECT_EQ(where, r.where) << "row " << i << " (id " << r.id << ")";
        // The check above has already reported a missing command if the row expected one; going on
        // to the next row keeps the null pointer from being read below.
        if (!command) continue;
        // For id 33100 the command's first id is 33000, which gives 100.
        EXPECT_EQ(static_cast<int>(r.id - command->first), r.n) << "row " << i << " (id " << r.id << ")";
        // Compares the characters, not the pointers; the name is one text for the whole range,
        // with "+ n" left as written.
        EXPECT_STREQ(command->name, r.name) << "row " << i << " (id " << r.id << ")";
        EXPECT_NE(command->run, nullptr) << "row " << i;
    }
}

}  // namespace
