#pragma once

#include <cstdint>

#include "base/wide_string.h"

// How numbers look in the settings file. Reading never fails: a malformed text reads what it can.

// Base 10: leading white space, an optional sign, then digits up to the first other character.
// No digits gives 0; a number beyond the 32-bit range gives the nearest limit.
int32_t ParseIniInt(const wchar_t* text);

// Lenient decimal: digits accumulate, "." or "," is the separator (a second one changes nothing),
// every other character is skipped. "2,5" is 2.5, "-1.5" is 1.5, "1e3" is 13.
double ParseDecimal(const wchar_t* text);

// A double narrowed to single precision the way the hardware rounds it, without the undefined
// behaviour of casting a value beyond the float range (that gives infinity).
float DecimalToFloat(double value);

// Signed decimal, as "%d" writes it.
WideString FormatIniInt(int32_t value);

// As "%f" writes the value widened to double: a '.' and exactly six decimals, no exponent, every
// digit of the integer part however large.
WideString FormatIniFloat(float value);
