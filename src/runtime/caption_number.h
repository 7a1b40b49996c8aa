// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Score, lives and level exist only as label captions; these are the two conversions every
// handler uses on them.

// The caption's leading decimal number (blanks before it allowed); 0 when it holds none.
double CaptionToNumber(std::string_view caption);

// The shortest decimal text that reads back as the same value: "100", "0", "12.5", never
// "100.0" and never an exponent.
std::string NumberToCaption(double value);
