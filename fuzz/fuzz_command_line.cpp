// The command line and the settings-path rules on any text: split, the three options taken, and
// every path rule applied to what they give.
#include <cstdint>
#include <cwctype>

#include "fuzz/fuzz_input.h"
#include "settings/command_line.h"
#include "settings/settings_path.h"

namespace {

// Names compare without regard to letter case, as the program's compare does.
int CompareNoCase(const wchar_t* a, const wchar_t* b) {
    for (;; a++, b++) {
        const wint_t x = std::towlower(static_cast<wint_t>(*a));
        const wint_t y = std::towlower(static_cast<wint_t>(*b));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::wstring folder = input.TakeText(2048);
    const std::wstring temp = input.TakeText(2048);
    const std::wstring line = input.RestAsText();
    if (line.size() > 1 << 16) return 0;

    ArgumentTable table;
    const int32_t count = SplitCommandLine(table, line.c_str());
    FUZZ_CHECK(count >= 0 && count <= ArgumentTable::kMaxEntries && count == table.count);
    for (int32_t i = 0; i < count; i++) FUZZ_CHECK(table.entries[i].name != nullptr);
    const CommandLineOptions options = ReadCommandLineOptions(table, CompareNoCase);
    FUZZ_CHECK(options.backgroundStart == 0 || options.backgroundStart == 1);

    const WideString programFolder(folder.c_str());
    const WideString candidate = CommandLineCandidate(programFolder, options.ini, options.iniPath);
    if (!candidate.IsEmpty()) FUZZ_CHECK(HasIniExtension(candidate));
    const WideString collapsed = CollapseBackslashes(candidate);
    FUZZ_CHECK(collapsed.Length() <= candidate.Length());
    const WideString folderText = FolderComparisonText(programFolder);
    const WideString tempText = FolderComparisonText(WideString(temp.c_str()));
    RunsInside(folderText, tempText);
    RunsInside(tempText, folderText);
    ProgramFolderFile(programFolder);
    AppDataFolder(WideString(temp.c_str()));
    AppDataFile(WideString(temp.c_str()));
    return 0;
}
