// SPDX-License-Identifier: MIT
#include "script/unseen_characters.h"

#include <algorithm>

// Needs kUnseenCharacters sorted by first: upper_bound finds the first range starting after c.
bool ActsUnseen(char32_t c) {
    const auto* range =
        std::upper_bound(kUnseenCharacters.begin(), kUnseenCharacters.end(), c,
                         [](char32_t value, const CodePointRange& r) { return value < r.first; });
    // Only the range just before it can hold c.
    return range != kUnseenCharacters.begin() && c <= std::prev(range)->last;
}
