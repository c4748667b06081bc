#pragma once

// True for a text that starts with "http://" or "https://" in any letter case: the only texts the
// program opens as web pages (a translation file can replace the address texts).
bool IsWebAddress(const wchar_t* text);
