#pragma once

// Puts UTF-16 text on the clipboard; null or empty text, or a busy clipboard, changes nothing.
// True when the text is on it.
bool CopyTextToClipboard(const wchar_t* text);
