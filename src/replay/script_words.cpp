// SPDX-License-Identifier: MIT
#include "replay/script_words.h"

#include <algorithm>
#include <charconv>

#include "runtime/float_chars.h"
#include "runtime/unseen_characters.h"
#include "runtime/utf8.h"

namespace {

// An empty string is not digits, so "" and a lone "-" both fail.
bool IsDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string Quoted(std::string_view s) {
    return QuotedWord(s);
}

// Only spaces count as blanks; tabs are kept. A line of nothing but spaces gives an empty view.
std::string_view SkipBlanks(std::string_view s) {
    const auto start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

// The argument is advanced past the word and left at the following space, or empty. For example, "
// set a" returns "set" and leaves " a".
std::string_view NextWord(std::string_view& s) {
    s = SkipBlanks(s);
    const auto end = std::min(s.find(' '), s.size());
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// Drops the first character without testing it. After NextWord this is the space that ended the
// command name, or nothing.
std::string_view RestAfterOneBlank(std::string_view s) {
    return s.empty() ? s : s.substr(1);
}

bool OnlyBlanks(std::string_view s) {
    return SkipBlanks(s).empty();
}

// A shape check comes first, then from_chars over the whole text, minus sign included.
// "99999999999999999999" passes the digit check and is then refused as out of range; "+5", and
// "-5" when allowMinus is false, fail as bad values.
Error ParseWhole(std::string_view text, bool allowMinus, std::int64_t min, std::int64_t max,
                 std::int64_t* value, std::string_view what) {
    std::string_view digits = text;
    if (allowMinus && !digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
    }
    if (!IsDigits(digits)) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a whole number";
    }
    std::int64_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        return "value " + Quoted(text) + " for " + std::string(what) + " is out of range (" +
               std::to_string(min) + " to " + std::to_string(max) + ")";
    }
    *value = v;
    return std::nullopt;
}

// Both sides of a dot must have digits, so "1.5" and "-2" pass while "3.", ".5" and exponents are
// refused before any conversion.
Error ParseDecimal(std::string_view text, float* value, std::string_view what) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') {
        body.remove_prefix(1);
    }
    const auto dot = body.find('.');
    const bool wellFormed = dot == std::string_view::npos
                                ? IsDigits(body)
                                : IsDigits(body.substr(0, dot)) && IsDigits(body.substr(dot + 1));
    if (!wellFormed) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a decimal number";
    }
    float v = 0;
    auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) {
        return "value " + Quoted(text) + " for " + std::string(what) +
               " is out of range for a single-precision number";
    }
    *value = v;
    return std::nullopt;
}

Error ParseBool(std::string_view text, bool* value, std::string_view what) {
    // Only the exact lowercase words are accepted; "True" or "1" fail.
    if (text == "true" || text == "false") {
        *value = text == "true";
        return std::nullopt;
    }
    return "bad value " + Quoted(text) + " for " + std::string(what) + ": expected true or false";
}

Error ParseColour(std::string_view text, Colour* value, std::string_view what) {
    // min() keeps substr from throwing when the text is shorter than two characters.
    const std::string_view hex = text.substr(std::min<std::size_t>(2, text.size()));
    // The prefix must be lowercase "0x". One to eight hex digits always fit in 32 bits, so the
    // conversion below cannot overflow and its result needs no check.
    if (text.substr(0, 2) != "0x" || hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a colour, 0x and 1 to 8 hex digits";
    }
    std::uint32_t v = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    *value = v;
    return std::nullopt;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t at = 0; at < s.size();) {
        // NextUtf8 moves at past one character and gives no value for a malformed sequence, so the
        // first bad byte ends the check.
        if (!NextUtf8(s, at)) {
            return false;
        }
    }
    return true;
}

std::optional<std::u16string> Utf16Of(std::string_view s) {
    std::u16string out;
    for (std::size_t at = 0; at < s.size();) {
        // Malformed bytes become U+FFFD instead of failing. Any character above U+FFFF fails the
        // whole text, since no surrogate pairs are made; for example, "é" gives one unit, 0x00E9.
        const char32_t c = NextUtf8(s, at).value_or(0xFFFD);
        if (c > 0xFFFF) {
            return std::nullopt;
        }
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}
