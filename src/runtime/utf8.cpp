// SPDX-License-Identifier: MIT
#include "runtime/utf8.h"

#include <cstdint>

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The caller must have `at` < text.size(), because the lead byte is read unchecked.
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
    // The check against `length` comes before reading any byte past the lead. It cannot underflow,
    // because `at` is inside the text.
    if (text.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + static_cast<std::size_t>(i));
        // Every byte after the lead must have the form 10xxxxxx.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        // Each continuation byte adds six bits. For example, E2 82 AC gives 0x2, then 0x82, then
        // 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // An overlong form decodes below `least`. For example, E0 80 80 gives 0, which is below 0x800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        // Only the lead byte is skipped, so the next call starts again at the byte after it.
        ++at;
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    // The count of continuation bytes is the encoded length minus one.
    int continuation = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    // The lead byte carries the top bits. For 0x20AC it is E0 | 0x2 = E2, and the loop then writes
    // 82 and AC.
    out += static_cast<char>(kLead[continuation] | (c >> (6 * continuation)));
    while (continuation-- > 0) {
        out += static_cast<char>(0x80 | ((c >> (6 * continuation)) & 0x3F));
    }
}
