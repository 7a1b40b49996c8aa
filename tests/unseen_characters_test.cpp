// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <random>
#include <string>

#include "runtime/unseen_characters.h"
#include "runtime/utf8.h"

// The driver's table of characters an error line must not write raw, and the UTF-8 reader, held
// against ICU, the library they stand in for.

namespace {

bool IcuSaysUnseen(UChar32 c) {
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Characters given a meaning after the table's Unicode 15.0 are not the table's to know.
bool KnownToTheTable(UChar32 c) {
    UVersionInfo age;
    u_charAge(c, age);
    return age[0] < 15 || (age[0] == 15 && age[1] == 0);
}

// The ranges ICU gives today, to paste into the table where it disagrees.
std::string IcuRanges() {
    std::string out;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (!IcuSaysUnseen(c)) {
            continue;
        }
        UChar32 last = c;
        while (last < 0x10FFFF && IcuSaysUnseen(last + 1)) {
            ++last;
        }
        char line[40];
        std::snprintf(line, sizeof line, "{0x%04X, 0x%04X},\n", c, last);
        out += line;
        c = last;
    }
    return out;
}

TEST(UnseenCharacters, AgreeWithIcuOnEveryCodePoint) {
    int disagreements = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (KnownToTheTable(c) && ActsUnseen(static_cast<char32_t>(c)) != IcuSaysUnseen(c)) {
            ++disagreements;
        }
    }
    EXPECT_EQ(disagreements, 0) << "ICU's ranges:\n" << IcuRanges();
}

// Every byte string ICU's reader takes as one character, ours takes the same, and where ICU
// sees bytes that are not UTF-8, ours does too.
void ExpectReadAsIcuDoes(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        auto icuAt = static_cast<std::int32_t>(at);
        UChar32 icu = 0;
        U8_NEXT(bytes, icuAt, length, icu);
        const std::size_t start = at;
        const std::optional<char32_t> ours = NextUtf8(text, at);
        if (icu < 0) {
            ASSERT_FALSE(ours) << "at byte " << start;
            ASSERT_EQ(at, start + 1);
        } else {
            ASSERT_TRUE(ours) << "at byte " << start;
            ASSERT_EQ(*ours, static_cast<char32_t>(icu));
            ASSERT_EQ(at, static_cast<std::size_t>(icuAt));
        }
    }
}

TEST(Utf8Reader, ReadsAsIcuDoes) {
    const char* const kCases[] = {
        "plain",        "caf\xC3\xA9",  "\xE2\x80\xAE",     "\xF0\x9F\x98\x80", "\xC0\xAF",
        "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80",
        "\xC3",         "\xE2\x82",     "\xE2\x82\x41",     "\xFF\xFE",         "\xF0\x9F\x98",
        "\xEF\xBF\xBF",
    };
    for (const char* c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c)));
        ExpectReadAsIcuDoes(c);
    }
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 20000; ++n) {
        std::string text(static_cast<std::size_t>(1 + n % 6), '\0');
        for (char& b : text) {
            b = static_cast<char>(byte(random) | (n % 3 == 0 ? 0x80 : 0));
        }
        ExpectReadAsIcuDoes(text);
    }
}

}  // namespace
