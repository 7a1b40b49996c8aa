// SPDX-License-Identifier: MIT
#include "script/unseen_characters.h"

#include <algorithm>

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
