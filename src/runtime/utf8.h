// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one reader and writer of UTF-8 that the game, the hosts and the driver share.

// The next character of UTF-8 text at `at`, which moves past it; nothing (and one byte on) where
// the bytes there are not well-formed UTF-8: a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a value past U+10FFFF.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);

// Appends `c`, a Unicode scalar value (not a surrogate, at most U+10FFFF), as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
