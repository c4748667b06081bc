// The command table: where a chosen id is carried out (by the context menu itself or by the main
// window) and its place in its range, for the ids at the edges of every range.
#include <gtest/gtest.h>

#include <iterator>

#include "app/command_table.h"

namespace {

enum class Where { Nowhere, Menu, MainWindow };

TEST(CommandTable, EachIdFindsItsPlaceAndItsNumberInItsRange) {
    struct Row {
        unsigned id;
        Where where;
        int n;  // the id's place in its range
    };
    const Row rows[] = {
        {0, Where::Nowhere, 0},          {104, Where::Nowhere, 0},  // the accelerator without action
        {105, Where::MainWindow, 0},     {11109, Where::Nowhere, 0},    {11110, Where::Menu, 0},  // modes
        {11112, Where::Menu, 2},         {11113, Where::Nowhere, 0},    {20012, Where::Menu, 0},  // close by click
        {20013, Where::Menu, 0},                                                                  // Esc settings
        {20015, Where::Menu, 2},         {20016, Where::Menu, 0},  // following the keyboard
        {20017, Where::Nowhere, 0},      {20019, Where::Nowhere, 0},    {20020, Where::Menu, 0},  // colour filters
        {20023, Where::Menu, 3},         {20024, Where::Menu, 0},                                 // smoothing
        {20025, Where::Menu, 0},                                                                  // shapes
        {20026, Where::Menu, 1},         {20027, Where::Menu, 0},                                 // crosshair
        {20028, Where::Menu, 0},                                                                  // pointer
        {20029, Where::Nowhere, 0},      {32773, Where::MainWindow, 0}, {32774, Where::Nowhere, 0},
        {32779, Where::MainWindow, 0},  // ID_SET_MODE1 .. 3
        {32781, Where::MainWindow, 2},   {32782, Where::Nowhere, 0},    {33000, Where::MainWindow, 0},  // languages
        {33100, Where::MainWindow, 100}, {33101, Where::MainWindow, 0}, {33103, Where::MainWindow, 0},
        {33104, Where::Nowhere, 0},      {33109, Where::Nowhere, 0},    {33110, Where::Menu, 0},  // profiles
        {33115, Where::Menu, 5},         {33116, Where::Nowhere, 0},    {33121, Where::MainWindow, 0},
        {2222, Where::Nowhere, 0},  // the lens's own commands are not the program's
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const Command* command = FindCommand(r.id);
        Where where = Where::Nowhere;
        if (command) where = command->place == CommandPlace::ContextMenu ? Where::Menu : Where::MainWindow;
        EXPECT_EQ(where, r.where) << "row " << i << " (id " << r.id << ")";
        if (!command) continue;
        EXPECT_EQ(static_cast<int>(r.id - command->first), r.n) << "row " << i << " (id " << r.id << ")";
        EXPECT_NE(command->name, nullptr) << "row " << i;
        EXPECT_NE(command->run, nullptr) << "row " << i;
    }
}

}  // namespace
