#include "settings/ini_file.h"

#include <vector>

namespace {

struct Line {
    size_t start;  // first unit
    size_t end;    // one past the last unit before the line's '\r\n' or '\n'
    size_t next;   // where the next line starts
};

// The blanks the profile functions skip around names and values.
bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == 0x1A; }

char16_t FoldAscii(char16_t unit) { return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : unit; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::u16string_view Trimmed(std::u16string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// A line ends at "\r\n", at '\n' or at a lone '\r'.
std::vector<Line> SplitLines(std::u16string_view text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.push_back({start, text.size(), text.size()});
            break;
        }
        size_t next = end + 1;
        if (text[end] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
        lines.push_back({start, end, next});
        start = next;
    }
    return lines;
}

// A name ends at its first NUL.
std::u16string_view UpToNul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

// The name of a section line "[name]", or false when the line is none.
bool SectionName(std::u16string_view line, std::u16string_view& name) {
    std::u16string_view content = Trimmed(line);
    if (content.empty() || content.front() != u'[') return false;
    size_t close = content.rfind(u']');
    if (close == 0 || close == std::u16string_view::npos) return false;
    name = Trimmed(UpToNul(content.substr(1, close - 1)));
    return true;
}

// The key of a key line as written (blanks around it left out); empty for a blank line and for a
// comment, a line that starts with ';'.
std::u16string_view KeyName(std::u16string_view line) {
    if (!line.empty() && line.front() == u';') return {};
    std::u16string_view content = Trimmed(line);
    return Trimmed(UpToNul(content.substr(0, content.find(u'='))));
}

// The value of a key line as the profile functions read it: up to a NUL, blanks around it left
// out, and then one pair of like quotes around it.
std::u16string_view StoredValue(std::u16string_view line) {
    size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) return {};
    std::u16string_view value = Trimmed(UpToNul(line.substr(equals + 1)));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::u16string_view LineEnding(std::u16string_view text, const std::vector<Line>& lines) {
    if (lines.empty() || lines[0].next == lines[0].end) return u"\r\n";
    return text.substr(lines[0].end, lines[0].next - lines[0].end);
}

void AppendEntry(std::u16string& out, const IniEntry& entry, std::u16string_view ending) {
    out.append(entry.key);
    out.push_back(u'=');
    out.append(entry.value);
    out.append(ending);
}

}  // namespace

std::u16string SetIniValues(std::u16string_view text, std::u16string_view section, const IniEntry* entries,
                            size_t count) {
    const std::vector<Line> lines = SplitLines(text);
    const std::u16string_view ending = LineEnding(text, lines);
    auto lineText = [&](size_t i) { return text.substr(lines[i].start, lines[i].end - lines[i].start); };

    // A key given twice takes its last value.
    std::vector<bool> used(count, true);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (SameName(entries[i].key, entries[j].key)) used[i] = false;

    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        std::u16string_view name;
        if (SectionName(lineText(i), name) && SameName(name, section)) header = i;
    }

    std::u16string out;
    out.reserve(text.size() + 64 * (count + 1));
    if (header == lines.size()) {
        out.append(text);
        if (!lines.empty() && lines.back().next == lines.back().end) out.append(ending);
        out.push_back(u'[');
        out.append(section);
        out.push_back(u']');
        out.append(ending);
        for (size_t j = 0; j < count; ++j)
            if (used[j]) AppendEntry(out, entries[j], ending);
        return out;
    }

    // The section runs to the next section line; new keys go after its last line that is not blank.
    std::vector<size_t> keyLine(count, lines.size());
    size_t lastFilled = header;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        std::u16string_view name;
        if (SectionName(lineText(i), name)) break;
        std::u16string_view key = KeyName(lineText(i));
        if (Trimmed(lineText(i)).empty()) continue;
        lastFilled = i;
        for (size_t j = 0; j < count; ++j)
            if (used[j] && keyLine[j] == lines.size() && SameName(key, entries[j].key)) keyLine[j] = i;
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        size_t edited = count;
        for (size_t j = 0; j < count; ++j)
            if (used[j] && keyLine[j] == i) edited = j;
        if (edited != count && StoredValue(lineText(i)) == entries[edited].value) edited = count;
        if (edited == count) {
            out.append(text.substr(lines[i].start, lines[i].next - lines[i].start));
        } else {
            std::u16string_view line = lineText(i);
            std::u16string_view key = KeyName(line);
            size_t keyStart = static_cast<size_t>(key.data() - line.data());
            out.append(line.substr(0, keyStart + key.size()));
            out.push_back(u'=');
            out.append(entries[edited].value);
            out.append(text.substr(lines[i].end, lines[i].next - lines[i].end));
        }
        if (i == lastFilled) {
            bool ended = lines[i].next != lines[i].end;
            for (size_t j = 0; j < count; ++j) {
                if (!used[j] || keyLine[j] != lines.size()) continue;
                if (!ended) out.append(ending);
                ended = true;
                AppendEntry(out, entries[j], ending);
            }
        }
    }
    return out;
}

bool FindIniValue(std::u16string_view text, std::u16string_view section, std::u16string_view key,
                  std::u16string& value) {
    const std::vector<Line> lines = SplitLines(text);
    auto lineText = [&](size_t i) { return text.substr(lines[i].start, lines[i].end - lines[i].start); };
    size_t i = 0;
    for (std::u16string_view name; i < lines.size(); ++i)
        if (SectionName(lineText(i), name) && SameName(name, section)) break;
    for (++i; i < lines.size(); ++i) {
        std::u16string_view name;
        if (SectionName(lineText(i), name)) return false;
        if (!SameName(KeyName(lineText(i)), key)) continue;
        // A bare name reads as no value at all.
        if (lineText(i).find(u'=') == std::u16string_view::npos) return false;
        value = StoredValue(lineText(i));
        return true;
    }
    return false;
}
