#pragma once

#include <cstddef>
#include <functional>
#include <string>

class LanguageArchive;

// The help screen's measures and text, free of Windows. The font and the shadow scale with the
// client width, taking 1680 pixels as the reference width.

// Character height of the help font (negative: pixels of character height, as LOGFONTW takes it).
int HelpFontHeight(int clientWidth);
// The help font's character height for the client area: HelpFontHeight of the width, or, where the
// whole text would run off the bottom in it (the text starts 30 pixels down), the largest smaller one
// down to 8 pixels in which it fits. textHeight gives the text's height in pixels in a font height.
int HelpFontHeightToFit(int clientWidth, int clientHeight, const std::function<int(int fontHeight)>& textHeight);
// How far the white text lies up and to the left of its black shadow (0 or negative).
int HelpShadowOffset(int clientWidth);
// Red part of the background's row y of height rows, from 0 at the top to at most 199; blue is 200
// minus it, green 0.
int HelpGradientRed(int y, int height);

inline constexpr size_t kHelpTextUnits = 2048;  // 2047 characters and the terminator

// A help line that names the hotkey ("[Windows-Logo+ESC]", the default), with the hotkey in force
// there instead, written as the menu writes it ("[Ctrl-Alt+M]"). With the default hotkey, or none
// that can fire (empty), the line stays as it is.
std::wstring HelpHotkeyLine(const wchar_t* text, const wchar_t* hotkey);

// Builds the help text of a language into the buffer, cut at 2047 characters, and returns it. The
// line of text 119 appears only where the language (or a loaded translation) defines that text. The
// lines that name the hotkey name the one in force (HelpHotkeyLine).
const wchar_t* BuildHelpText(wchar_t (&buffer)[kHelpTextUnits], const LanguageArchive& archive, int language,
                             const wchar_t* hotkey = nullptr);

// The help text of the current language in the program's one buffer, rebuilt at every call.
const wchar_t* HelpText();
