// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/utf8.h"

namespace {

constexpr long kBad = -1;  // a byte the reader refuses, stepping one byte on

// Leans on NextUtf8 to move at forward on every call, since the loop has no step of its own and
// would never end otherwise. Each entry is either one character read or kBad for one byte refused.
std::vector<long> ReadAll(std::string_view text) {
    std::vector<long> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = NextUtf8(text, at);
        // A long holds every code point up to 0x10FFFF and still leaves -1 free to mark a refusal,
        // which char32_t could not.
        out.push_back(c ? static_cast<long>(*c) : kBad);
    }
    return out;
}

TEST(Utf8, ReadsEachCharacterOrRefusesByteByByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<long> read;
    };
    // A refusal gives one kBad per byte. For example, "\xF4\x90\x80\x80" would name a value past
    // 0x10FFFF, so its lead is refused, and the three continuation bytes after it are each refused
    // as strays: four kBad.
    const Case cases[] = {
        {"ASCII", "Az~", {'A', 'z', '~'}},
        {"two bytes, smallest and largest", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"three bytes", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", {0x800, 0x20AC, 0xFFFF}},
        {"above the BMP", "\xF0\x90\x80\x80\xF0\x9F\x98\x80", {0x10000, 0x1F600}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"past the last code point", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"lead bytes that never start a character", "\xF5\xFF\xC1", {kBad, kBad, kBad}},
        {"overlong two bytes", "\xC0\xAF", {kBad, kBad}},
        {"overlong three bytes", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {kBad, kBad, kBad, kBad, kBad, kBad}},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
        {"stray continuation", std::string("\x80", 1) + "A", {kBad, 'A'}},
        {"cut short at the end", "A\xE2\x82", {'A', kBad, kBad}},
        {"cut short by another character",
         "\xE2\x82"
         "A",
         {kBad, kBad, 'A'}},
        {"four bytes cut short", "\xF0\x9F\x98", {kBad, kBad, kBad}},
        {"NUL is a character", std::string("\0A", 2), {0, 'A'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(ReadAll(c.bytes), testing::ElementsAreArray(c.read));
    }
}

TEST(Utf8, WritesTheShortestFormAndReadsItBack) {
    struct Case {
        char32_t c;
        std::string bytes;
    };
    // The cases sit at the edges of each length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and
    // 0x10000. They also sit on either side of the surrogate gap and at the last code point.
    const Case cases[] = {
        {0x00, std::string("\0", 1)},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<long>(c.c));
        // Starting from "x" shows that AppendUtf8 adds to the string rather than replacing it.
        // Reading back shows the bytes form exactly one character after the x.
        std::string out = "x";
        AppendUtf8(out, c.c);
        EXPECT_EQ(out, "x" + c.bytes);
        EXPECT_THAT(ReadAll(out), testing::ElementsAre('x', static_cast<long>(c.c)));
    }
}

}  // namespace
