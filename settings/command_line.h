#pragma once

#include <cstdint>
#include <vector>

#include "base/wide_string.h"

struct ArgumentEntry {
    const wchar_t* name = nullptr;   // up to the first "=", or the whole argument
    const wchar_t* value = nullptr;  // after the first "=" (maybe empty); null without "="
};

// Name/value entries of the command line; names and values point into the table's own copy.
struct ArgumentTable {
    static constexpr int32_t kMaxEntries = 256;
    int32_t count = 0;
    ArgumentEntry entries[kMaxEntries];
    std::vector<wchar_t> copy;
};

// Splits the text (the arguments without the program path) into the table; returns the count.
// Only the space separates; double quotes protect spaces and are removed.
int32_t SplitCommandLine(ArgumentTable& table, const wchar_t* text);

using NameCompare = int (*)(const wchar_t*, const wchar_t*);

// The first entry whose name equals name under compare (0 = equal), or null.
const ArgumentEntry* FindArgument(const ArgumentTable& table, const wchar_t* name, NameCompare compare);

// What start-up takes from the command line.
struct CommandLineOptions {
    int32_t backgroundStart = 0;  // "-bg"
    int32_t exitRunning = 0;      // "-exit": ask a running copy to end, then end
    WideString ini;               // "ini=..."
    WideString iniPath;           // "ini_path=..."
};

CommandLineOptions ReadCommandLineOptions(const ArgumentTable& table, NameCompare compare);
