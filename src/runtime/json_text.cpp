// SPDX-License-Identifier: MIT
#include "runtime/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/float_chars.h"

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    std::array<char, 8> escaped{};
                    std::snprintf(escaped.data(), escaped.size(), "\\u%04X", c);
                    out += escaped.data();
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// The fewest significant digits that read back as the same value, written out in full: 1e20f
// is "100000000000000000000", not its exact "100000002004087734272".
std::string JsonNumber(float value) {
    if (!std::isfinite(value)) {
        return "0";  // JSON has no infinity; no value the game or the driver writes gets there
    }
    std::array<char, 32> buffer{};
    // Scientific form gives the shortest digits that read back as the same value, always with a
    // signed exponent, e.g. "1.235e+02". The code below spreads these digits out into plain
    // decimal.
    const auto [end, error] = FloatToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                           std::chars_format::scientific);
    if (error != std::errc()) {
        return "0";
    }
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::string out;
    // The sign is removed first so the digit handling sees only the magnitude; -0.0f comes out as
    // "-0".
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    // The mantissa digits are kept without the point, so "1.235e+02" gives "1235".
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string_view exponentText = text.substr(e + 1);
    // The exponent always carries a sign, '+' or '-'. Its direction is noted here and the sign is
    // skipped.
    const bool negative = exponentText.front() == '-';
    exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The number of digits before the decimal point.
    const int point = (negative ? -exponent : exponent) + 1;
    const int count = static_cast<int>(digits.size());
    // Example: 0.00125f is "1.25e-03", which gives point -2, so the result is "0." then two zeros
    // then "125", i.e. "0.00125".
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        out += digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

std::string JsonColour(Colour colour) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\"0x%08X\"", colour);
    return buffer.data();
}
