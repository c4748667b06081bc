#pragma once

#include "resources/resource.h"

// The command ids and private messages of the program are those of resources/resource.h; these
// are the ranges the main window tells apart.

constexpr bool IsLanguageCommand(unsigned id) { return id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST; }
constexpr int LanguageOfCommand(unsigned id) { return static_cast<int>(id - ID_LANGUAGE_FIRST); }
