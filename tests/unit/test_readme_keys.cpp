// The README.txt of the release files lists every key the lens answers to, so that it cannot fall
// behind the lens's key table again, and every command-line option that README.md documents.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "magnifier/lens_input.h"

namespace {

// The name a key has in the README's list, or "" for a key it has no name for.
std::string KeyName(uint32_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= 0x70 && key <= 0x7B) return "F" + std::to_string(key - 0x6F);
    switch (key) {
        case 0x1B: return "Esc";
        case 0x25: return "Left";
        case 0x26: return "Up";
        case 0x27: return "Right";
        case 0x28: return "Down";
        case 0x6B: return "keypad +";
        case 0x6D: return "keypad -";
        case 0xBB: return "+";
        case 0xBD: return "-";
        default: return "";
    }
}

// The key names of the list under the heading "Keys in the lens": each line's first column (up to
// two blanks), its names separated by ", ", and "1 ... 9" for a row of digits.
std::set<std::string> ListedKeys(std::istream& in) {
    std::set<std::string> keys;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "Keys in the lens") {
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("----", 0) == 0) {
            if (keys.size() > 0) break;  // the underline of the next heading
            continue;
        }
        if (line.empty() || line[0] == ' ') continue;
        const size_t gap = line.find("  ");
        if (gap == std::string::npos) continue;
        std::stringstream column(line.substr(0, gap));
        std::string name;
        while (std::getline(column, name, ',')) {
            while (!name.empty() && name.front() == ' ') name.erase(0, 1);
            if (name.size() == 7 && name.substr(1, 5) == " ... ") {
                for (char c = name[0]; c <= name[6]; ++c) keys.insert(std::string(1, c));
            } else {
                keys.insert(name);
            }
        }
    }
    return keys;
}

TEST(ReleaseReadme, ListsEveryKeyOfTheLens) {
    std::ifstream in(OPTIVANE_SOURCE_DIR "/packaging/README.txt.in", std::ios::binary);
    ASSERT_TRUE(in) << "packaging/README.txt.in";
    const std::set<std::string> listed = ListedKeys(in);
    ASSERT_FALSE(listed.empty());
    int lensKeys = 0;
    for (uint32_t key = 0; key < 256; ++key) {
        if (DecideLensKey(key).action == LensKeyAction::None) continue;
        ++lensKeys;
        const std::string name = KeyName(key);
        ASSERT_FALSE(name.empty()) << "key 0x" << std::hex << key << " has no name here";
        EXPECT_EQ(listed.count(name), 1u) << "README.txt does not list the key " << name;
    }
    EXPECT_GT(lensKeys, 30);
}

// The options of a command-line list: in README.md the first cells of the table after the line
// "Command line:" ("| `-bg` | ..."), in README.txt the first words of the indented lines after it.
std::set<std::string> ListedOptions(std::istream& in, bool markdown) {
    std::set<std::string> options;
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "Command line:") {
            inList = true;
            continue;
        }
        if (!inList) continue;
        if (markdown) {
            if (line.rfind("| `", 0) == 0) {
                const size_t end = line.find('`', 3);
                if (end != std::string::npos) options.insert(line.substr(3, end - 3));
            } else if (!options.empty()) {
                break;
            }
        } else {
            if (line.rfind("  ", 0) == 0) {
                const size_t start = line.find_first_not_of(' ');
                if (start == 2) options.insert(line.substr(start, line.find(' ', start) - start));
            } else if (!options.empty() || !line.empty()) {
                break;
            }
        }
    }
    return options;
}

TEST(ReleaseReadme, ListsEveryCommandLineOptionOfTheReadme) {
    std::ifstream markdown(OPTIVANE_SOURCE_DIR "/README.md", std::ios::binary);
    std::ifstream text(OPTIVANE_SOURCE_DIR "/packaging/README.txt.in", std::ios::binary);
    ASSERT_TRUE(markdown && text);
    const std::set<std::string> documented = ListedOptions(markdown, true);
    const std::set<std::string> listed = ListedOptions(text, false);
    EXPECT_GE(documented.size(), 4u);
    for (const std::string& option : documented)
        EXPECT_EQ(listed.count(option), 1u) << "README.txt does not list the option " << option;
}

}  // namespace
