// SPDX-License-Identifier: MIT
#include "runtime/unseen_characters.h"

#include <algorithm>
#include <cstdint>

bool ActsUnseen(char32_t c) {
    const auto* range =
        std::upper_bound(kUnseenCharacters.begin(), kUnseenCharacters.end(), c,
                         [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return range != kUnseenCharacters.begin() && c <= std::prev(range)->last;
}

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    int length = 0;
    char32_t c = 0;
    // The smallest value each length may carry, so that overlong forms are refused.
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    if (text.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

namespace {

// How many characters of an offending word an error line quotes; a longer word is cut there.
constexpr int kQuoteLimit = 80;

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 0xF];
    }
}

}  // namespace

std::string QuotedWord(std::string_view s) {
    std::string out = "'";
    std::size_t i = 0;
    for (int shown = 0; i < s.size() && shown < kQuoteLimit; ++shown) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextUtf8(s, i);
        if (!c) {
            out += "\\x";
            AppendHex(out, static_cast<std::uint8_t>(s[start]), 2);
        } else if (*c == '\\') {
            out += "\\\\";
        } else if (*c < 0x80 && ActsUnseen(*c)) {
            out += "\\x";
            AppendHex(out, static_cast<std::uint32_t>(*c), 2);
        } else if (ActsUnseen(*c)) {
            out += "\\u{";
            AppendHex(out, static_cast<std::uint32_t>(*c), *c > 0xFFFF ? 6 : 4);
            out += '}';
        } else {
            out.append(s.substr(start, i - start));
        }
    }
    out += '\'';
    if (i < s.size()) {
        out += "...";
    }
    return out;
}
