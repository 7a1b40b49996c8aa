// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/colour.h"

// The words of a driver line: how they are split, read as values, and quoted in an error.

using Error = std::optional<std::string>;

// A word of the input as an error line shows it (QuotedWord, shared with the game's command line).
std::string Quoted(std::string_view s);

// The blank is the space character only.
std::string_view SkipBlanks(std::string_view s);
bool OnlyBlanks(std::string_view s);
// Takes the next word off `s` (after any blanks); `s` keeps what follows the word.
std::string_view NextWord(std::string_view& s);
// A text argument: the rest of the line after the single blank that ends the previous word.
std::string_view RestAfterOneBlank(std::string_view s);

bool IsUtf8(std::string_view s);
// Well-formed UTF-8 as UTF-16 code units; nothing where a character lies above U+FFFF, since the
// game's texts are 16-bit.
std::optional<std::u16string> Utf16Of(std::string_view s);

// Each reads the whole of `text` or returns what is wrong with it, naming it as `what`.
// A whole number: digits, optionally after '-' where `allowMinus`, from `min` to `max`.
Error ParseWhole(std::string_view text, bool allowMinus, std::int64_t min, std::int64_t max,
                 std::int64_t* value, std::string_view what);
Error ParseDecimal(std::string_view text, float* value, std::string_view what);
Error ParseBool(std::string_view text, bool* value, std::string_view what);
Error ParseColour(std::string_view text, Colour* value, std::string_view what);
