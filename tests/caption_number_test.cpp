// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "runtime/caption_number.h"

// Score, lives and level are read from their captions and written back as text on every change.

namespace {

struct Written {
    double value;
    const char* caption;
};

TEST(CaptionNumber, WritesTheShortestDecimalText) {
    const Written kCases[] = {
        {0 + 100, "100"},
        {1 - 1, "0"},
        {-0.0, "0"},
        {3 + 1, "4"},
        {12.5, "12.5"},
        {-3, "-3"},
        {0.1, "0.1"},
        {2147483648.0, "2147483648"},
        {1e21, "1000000000000000000000"},
    };
    for (const Written& c : kCases) {
        EXPECT_EQ(NumberToCaption(c.value), c.caption) << c.value;
    }
}

struct Read {
    const char* caption;
    double value;
};

// The game reads back only what it wrote; a caption without a number reads as 0, never as a
// value that would spoil the arithmetic.
TEST(CaptionNumber, ReadsTheDecimalNumberItHolds) {
    const Read kCases[] = {
        {"0", 0},   {"100", 100}, {"1500", 1500}, {"-3", -3}, {"12.5", 12.5},   {"  7", 7}, {"", 0},
        {"abc", 0}, {"nan", 0},   {"inf", 0},     {"+5", 5},  {" +12.5", 12.5}, {"++1", 0},
    };
    for (const Read& c : kCases) {
        EXPECT_EQ(CaptionToNumber(c.caption), c.value) << '"' << c.caption << '"';
    }
}

TEST(CaptionNumber, EveryWrittenCaptionReadsBackAsItsNumber) {
    for (double v : {0.0, 100.0, 2900.0, -1.0, 15.0, 123456789.0, 0.25}) {
        EXPECT_EQ(CaptionToNumber(NumberToCaption(v)), v) << v;
    }
}

}  // namespace
