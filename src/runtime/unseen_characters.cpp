// SPDX-License-Identifier: MIT
#include "runtime/unseen_characters.h"

#include <algorithm>
#include <cstdint>

#include "runtime/utf8.h"

bool ActsUnseen(char32_t c) {
    // The search finds the first range that starts above c; only the range before it can hold c.
    // This needs the table sorted by first and without overlaps.
    const auto* range =
        std::upper_bound(kUnseenCharacters.begin(), kUnseenCharacters.end(), c,
                         [](char32_t value, const CodePointRange& r) { return value < r.first; });
    // For example, c = 0x200D finds {0x2028,…}, so the range checked is {0x200B, 0x200F}, and
    // 0x200D <= 0x200F.
    return range != kUnseenCharacters.begin() && c <= std::prev(range)->last;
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
    // `shown` counts decoded characters, and each bad byte counts as one.
    for (int shown = 0; i < s.size() && shown < kQuoteLimit; ++shown) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextUtf8(s, i);
        if (!c) {
            out += "\\x";
            // On failure NextUtf8 moved exactly one byte, so s[start] is the byte that was
            // refused.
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
            // A visible character is copied as its original bytes, not re-encoded.
            out.append(s.substr(start, i - start));
        }
    }
    out += '\'';
    // The ellipsis appears only when bytes remain after the limit, so an 80-character word gets
    // none.
    if (i < s.size()) {
        out += "...";
    }
    return out;
}
