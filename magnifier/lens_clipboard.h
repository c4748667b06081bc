#pragma once

// Puts UTF-16 text on the clipboard; null or empty text, or a busy clipboard, changes nothing.
void CopyTextToClipboard(const wchar_t* text);
