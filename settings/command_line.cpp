#include "settings/command_line.h"

#include <cstddef>

namespace {
constexpr wchar_t kTab = 9;
constexpr wchar_t kLineFeed = 10;
}  // namespace

int32_t SplitCommandLine(ArgumentTable& table, const wchar_t* text) {
    table.count = 0;
    for (ArgumentEntry& entry : table.entries) entry = ArgumentEntry{};

    // One space in front and four behind, so that every argument ends with a space.
    std::vector<wchar_t>& copy = table.copy;
    copy.clear();
    copy.push_back(L' ');
    for (const wchar_t* p = text; p && *p; ++p) copy.push_back(*p);
    for (int i = 0; i < 4; ++i) copy.push_back(L' ');

    // Spaces between quotes become TAB markers; then the quotes go.
    bool quoted = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        wchar_t c = copy[i];
        if (c == L'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && c == L' ') c = kTab;
        copy[out++] = c;
    }
    copy.resize(out);
    copy.push_back(0);  // the working copy is also a NUL-terminated text

    // Split at spaces, up to but not including the last unit of the copy.
    std::size_t end = out > 0 ? out - 1 : 0;
    std::size_t tokenStart = 0;
    std::size_t i = 0;
    for (; i < end && table.count < ArgumentTable::kMaxEntries; ++i) {
        if (copy[i] != L' ') continue;
        copy[i] = 0;
        if (i > tokenStart) {
            ArgumentEntry& entry = table.entries[table.count++];
            entry.name = &copy[tokenStart];
            for (std::size_t j = tokenStart; j < i; ++j) {
                if (copy[j] == L'=') {
                    copy[j] = 0;
                    entry.value = &copy[j + 1];
                    break;
                }
            }
        }
        tokenStart = i + 1;
    }

    // The markers (and any TAB or line feed that was passed in) become spaces again.
    for (std::size_t k = 0; k < end; ++k)
        if (copy[k] == kTab || copy[k] == kLineFeed) copy[k] = L' ';
    return table.count;
}

const ArgumentEntry* FindArgument(const ArgumentTable& table, const wchar_t* name, NameCompare compare) {
    for (int32_t i = 0; i < table.count; ++i) {
        const ArgumentEntry& entry = table.entries[i];
        if (entry.name && compare(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

CommandLineOptions ReadCommandLineOptions(const ArgumentTable& table, NameCompare compare) {
    CommandLineOptions options;
    if (FindArgument(table, L"-bg", compare)) options.backgroundStart = 1;
    if (FindArgument(table, L"-exit", compare)) options.exitRunning = 1;
    if (const ArgumentEntry* ini = FindArgument(table, L"ini", compare)) options.ini = ini->value;
    if (const ArgumentEntry* iniPath = FindArgument(table, L"ini_path", compare)) options.iniPath = iniPath->value;
    return options;
}
