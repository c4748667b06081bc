#pragma once

// The header texts of the built-in language archive's 28 named slots, in slot order (a 29th slot
// follows without a name). Shared by the tests of the menu and of the archive.
inline constexpr const wchar_t* kBuiltInLanguageHeaders[28] = {
    L"Deutsch\tGerman",
    L"Englisch\tEnglish",
    L"Swedish\tSvenska",
    L"Polish\tPolski",
    L"Spanish\tEspa\u00F1ol",
    L"Greek\t\u03B5\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
    L"Arabic\t\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
    L"Slovenian\tSlovenski",
    L"French\tFran\u00E7ais",
    L"Russian\tP\u0443\u0441\u0441\u043A\u0438\u0439",
    L"Nederlands\tDutch",
    L"Simplified-Chinese\t\u4E2D\u6587(\u7B80\u4F53)",
    L"Traditional-Chinese\t\u4E2D\u570B\u50B3\u7D71 \uFF08\u53F0\u7063\uFF09",
    L"Serbian\tC\u0440\u043F\u0441\u043A\u0438",
    L"Hungarian\tMagyar",
    L"Italian\tItaliano",
    L"Persian\t\u067E\u0627\u0631\u0633\u06CC",
    L"Korean\t\uD55C\uAD6D\uC5B4",
    L"Japanese\t\u65E5\u672C\u8A9E",
    L"Malay\tMalaysia",
    L"Indonesian\tIndonesia",
    L"Filipino\tPilipino",
    L"Spanish-VE\tVenezuela",
    L"Turkish\tT\u00FCrk\u00E7e",
    L"Ukrainian\t\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430",
    L"Bosnian\tBosanski / Hrvatski / Srpski",
    L"Finnish\tSuomi",
    L"Flemish\tBelgium",
};
