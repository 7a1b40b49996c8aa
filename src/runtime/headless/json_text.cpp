/*
 * Formats values as JSON text for the driver's lines: strings are quoted with escapes, floats go
 * through std::to_chars in fixed notation, and colours become a quoted hexadecimal string. Each
 * function builds a new string and keeps no state.
 */
#include "runtime/headless/json_text.h"

#include <array>
#include <charconv>
#include <cstdio>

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

std::string JsonNumber(float value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (error != std::errc()) {
        return "0";  // cannot happen for a finite float: the longest needs 48 characters
    }
    return std::string(buffer.data(), end);
}

std::string JsonColour(Colour colour) {
    std::array<char, 16> buffer{};
    // The output is twelve characters plus the terminator, which fits the buffer. For example,
    // 0xFF00 gives "0x0000FF00" with its quotes.
    std::snprintf(buffer.data(), buffer.size(), "\"0x%08X\"", colour);
    return buffer.data();
}
