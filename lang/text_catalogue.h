#pragma once

// The text catalogue: the ids of the language texts (GetLanguageText) and of the common texts
// (GetCommonText) that the program fetches, by what they say in English.

// Language texts.
inline constexpr int kTextLanguageName = 0;
inline constexpr int kTextProgramName = 1;
inline constexpr int kTextProgramDescription = 2;
inline constexpr int kTextLanguageMenu = 3;
inline constexpr int kTextHomepageAddress = 4;
inline constexpr int kTextTranslationMenu = 5;
inline constexpr int kTextCloseMenu = 6;
inline constexpr int kTextStartWithWindows = 7;
inline constexpr int kTextModeNormal = 8;  // modes 0..2: kTextModeNormal + mode
inline constexpr int kTextModeRealTime = 9;
inline constexpr int kTextModeRealTimeTransparent = 10;
inline constexpr int kTextHomepage = 11;
inline constexpr int kTextDonate = 12;
inline constexpr int kTextDonateAddress = 13;
inline constexpr int kTextHelp = 14;
inline constexpr int kTextFullScreen = 15;
inline constexpr int kTextCloseByMouseClick = 16;
inline constexpr int kTextOptionsMenu = 17;
inline constexpr int kTextDisableWindowBorder = 18;
inline constexpr int kTextOptions = 19;
inline constexpr int kTextShowHide = 20;
inline constexpr int kTextHotkey = 21;
inline constexpr int kTextExit = 22;
inline constexpr int kTextEscNone = 23;  // Esc settings 0..2: kTextEscNone + setting
inline constexpr int kTextEscHide = 24;
inline constexpr int kTextEscDoubleHide = 25;
inline constexpr int kTextHelpFirst = 101;  // the help screen's lines, 101 to 122
inline constexpr int kTextHelpTagline = 101;
inline constexpr int kTextHelpPushTheButton = 102;
inline constexpr int kTextHelpLensTitle = 103;       // 103 to 114: the lens's keys
inline constexpr int kTextHelpLensWindowSize = 108;  // the arrow keys
inline constexpr int kTextHelpLensPixel = 109;
inline constexpr int kTextHelpLensFullScreen = 114;
inline constexpr int kTextHelpAlways = 115;
inline constexpr int kTextHelpHotkey = 116;
inline constexpr int kTextHelpWindowTitle = 117;
inline constexpr int kTextHelpWindowKeys = 118;
inline constexpr int kTextHelpUnused = 119;  // no language of the archive defines it
inline constexpr int kTextHelpWindowPosition = 122;
inline constexpr int kTextHelpLast = 122;
inline constexpr int kTextModifierLeftWin = 134;  // the hotkey dialog's modifier list
inline constexpr int kTextModifierRightWin = 135;
inline constexpr int kTextModifierCtrlAlt = 136;
inline constexpr int kTextModifierAltGr = 137;
inline constexpr int kTextModifierCtrl = 138;
inline constexpr int kTextModifierAlt = 139;
inline constexpr int kTextModifierRightCtrl = 140;
inline constexpr int kTextModifierDisabled = 145;
inline constexpr int kTextProfilesMenu = 150;
inline constexpr int kTextProfileDefault = 151;
inline constexpr int kTextProfileStem = 152;
inline constexpr int kTextPictureMenu = 153;       // the "Picture" submenu
inline constexpr int kTextColorFilterFirst = 154;  // colour filters 0..3: kTextColorFilterFirst + filter
inline constexpr int kTextSmoothPicture = 158;
inline constexpr int kTextHelpColorFilter = 159;  // help lines shown after 114
inline constexpr int kTextHelpSmoothing = 160;
inline constexpr int kTextColoursCaption = 161;  // "Colours: " before the filter's name
inline constexpr int kTextSmoothingCaption = 162;
inline constexpr int kTextOn = 163;
inline constexpr int kTextOff = 164;
inline constexpr int kTextHelpFollow = 168;
inline constexpr int kTextFollowKeyboard = 165;     // the menu item
inline constexpr int kTextFollowingKeyboard = 166;  // the lens's caption when turned on
inline constexpr int kTextFollowingPointer = 167;   // and off

// Common texts, the same in every language.
inline constexpr int kCommonTitle = 19;  // "Optivane 5.88.1"
inline constexpr int kCommonHomepage = 20;
inline constexpr int kCommonDonate = 21;
inline constexpr int kCommonTranslatorHomepage = 23;
inline constexpr int kCommonContactAddress = 24;
inline constexpr int kCommonTranslationRequest = 25;
inline constexpr int kCommonLegalEnglish = 27;
inline constexpr int kCommonLegalGerman = 28;
