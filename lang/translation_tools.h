#pragma once

#include <string>

class LanguageArchive;

// The two tools of the language submenu for translators, as text: the template of the English
// texts that a translator fills in, and the completeness report of a loaded translation file.

// Byte-order mark, the header line with the program name and version (common text 19), the request
// to translators (common text 25), a blank line, the English section exactly as decoded, and two
// empty lines; missing texts count as empty.
std::wstring TranslationTemplate(const LanguageArchive& archive);

// "%d %" of the English texts that the loaded translation has (truncated), and, when some are
// missing, "\n\nmiss:\n" with the first nine as "id=English text" lines, then "..and.." and the ids
// of the others, each followed by a comma. An archive without English texts reports "0 %".
std::wstring TranslationReport(const LanguageArchive& archive);
