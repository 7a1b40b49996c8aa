// SPDX-License-Identifier: MIT
#include "runtime/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

// The browser build's standard library has no floating-point from_chars or to_chars, so the
// captions and the driver's numbers go through the C library there. Held here against the real
// thing, on the values that decide a caption or a state line.

namespace {

template <typename T>
std::string Std(T value, std::chars_format format) {
    // Four hundred bytes hold the longest text these tests ask for: DBL_MAX in fixed has 309
    // integer digits, and denorm_min in fixed is "0." followed by more than 320 digits.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    // On failure this returns "<error>" instead of text, so one string comparison checks both the
    // error and the output, and two failures compare equal.
    return error == std::errc() ? std::string(buffer, end) : "<error>";
}

// This has the same shape as Std, so a test compares the two strings directly and a failure prints
// both texts.
template <typename T>
std::string Portable(T value, std::chars_format format) {
    char buffer[400];
    const auto [end, error] = portable::FloatToChars(buffer, buffer + sizeof buffer, value, format);
    return error == std::errc() ? std::string(buffer, end) : "<error>";
}

// Checks three things against std::from_chars: the error code, how many characters were consumed,
// and, when the standard parse succeeds, the bits of the value.
template <typename T>
void ExpectSameParse(const std::string& text) {
    T expected = 7;
    T got = 7;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The standard parse is held to fixed. An exponent is not read, so "1e5" stops after "1", and
    // FloatFromChars, which takes no format, must stop there too.
    const auto want = std::from_chars(first, last, expected, std::chars_format::fixed);
    const auto have = portable::FloatFromChars(first, last, got);
    EXPECT_EQ(have.ec, want.ec) << '"' << text << '"';
    // The pointers are compared as offsets from the start, so a mismatch prints how much of the
    // text each parse consumed.
    EXPECT_EQ(have.ptr - first, want.ptr - first) << '"' << text << '"';
    // Values are compared only when the standard parse succeeded. On an error only the code and
    // the stopping point are checked.
    if (want.ec == std::errc()) {
        // Bit for bit, so that -0 and 0 differ.
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        // bit_cast needs a type of equal size, so Bits is 32-bit for float and 64-bit for double.
        EXPECT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(expected)) << '"' << text << '"';
    }
}

}  // namespace

// The values cover both signed zeros, powers of ten on each side of the largest exactly
// representable one, repeating fractions, integers one past 2^53 (and, for floats, 2^24) that must
// round, and the extremes of the type.
TEST(FloatChars, WritesTheSameShortestTextAsTheStandardLibrary) {
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              100.0,
                              12300.0,
                              0.1,
                              0.5,
                              1e-7,
                              2.5e-5,
                              1e15,
                              1e16,
                              1e22,
                              1e23,
                              1e26,
                              -4e30,
                              1.0 / 3,
                              2.0 / 3,
                              123456789.125,
                              9007199254740993.0,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min()};
    for (const double d : doubles) {
        // The value is streamed after the check, so a failure names the number that differed.
        EXPECT_EQ(Portable(d, std::chars_format::fixed), Std(d, std::chars_format::fixed)) << d;
        EXPECT_EQ(Portable(d, std::chars_format::scientific), Std(d, std::chars_format::scientific))
            << d;
    }
    // 1e-45f rounds to the smallest float subnormal, and 3.4e38f lies close to FLT_MAX, so both
    // edges of the float range are written.
    const float floats[] = {0.0f,   -0.0f,       144.0f, -3.0f,
                            12.5f,  0.1f,        1e20f,  3.4e38f,
                            1e-45f, 16777217.0f, 0.3f,   std::numeric_limits<float>::min()};
    for (const float f : floats) {
        EXPECT_EQ(Portable(f, std::chars_format::scientific), Std(f, std::chars_format::scientific))
            << f;
        EXPECT_EQ(Portable(f, std::chars_format::fixed), Std(f, std::chars_format::fixed)) << f;
    }
}

TEST(FloatChars, AgreesOnRandomBitPatterns) {
    // The fixed seed makes every run draw the same 20000 patterns, so a failure repeats with the
    // same values.
    std::mt19937_64 random(13);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each 64-bit draw serves twice: all of its bits become a double, and its low 32 bits
        // become a float.
        const std::uint64_t bits = random();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // A draw is skipped if either value is NaN or infinite, so one non-finite half also drops
        // its finite partner.
        if (!std::isfinite(d) || !std::isfinite(f)) {
            continue;
        }
        // ASSERT stops at the first mismatch, instead of reporting the same fault thousands of
        // times.
        ASSERT_EQ(Portable(d, std::chars_format::scientific),
                  Std(d, std::chars_format::scientific));
        ASSERT_EQ(Portable(f, std::chars_format::scientific),
                  Std(f, std::chars_format::scientific));
        ASSERT_EQ(Portable(d, std::chars_format::fixed), Std(d, std::chars_format::fixed));
        ASSERT_EQ(Portable(f, std::chars_format::fixed), Std(f, std::chars_format::fixed));
        ++compared;
    }
    // Only an all-ones exponent is skipped, which happens about once in 2048 doubles and once in
    // 256 floats. About 19900 draws are expected to be compared, so 15000 is a loose floor showing
    // that the skip does not empty the test.
    EXPECT_GT(compared, 15000);
}

TEST(FloatChars, ReadsTheSamePrefixesAndValues) {
    // The texts cover a bare sign, a bare point, a point on either side of the digits, '+' and a
    // leading space (which from_chars rejects), a trailing non-digit, leading zeros, and long
    // digit runs where both parses must round or report a range error alike.
    const char* texts[] = {"0",
                           "12",
                           "-3.5",
                           ".5",
                           "5.",
                           "-.25",
                           "1e5",
                           "12abc",
                           "abc",
                           "-",
                           ".",
                           "-.",
                           "+1",
                           " 1",
                           "0.1",
                           "00012.500",
                           "340282356779733661637539395458142568448",
                           "340282366920938463463374607431768211456",
                           "1797693134862315708145274232798437563134816911251366592638",
                           "3.14159265358979323846264338327950288419716939937510"};
    for (const char* text : texts) {
        ExpectSameParse<float>(text);
        ExpectSameParse<double>(text);
    }
    // Subnormals and the edges around them, written out: FLT_MIN is 0.(37 zeros)11754943508...,
    // the smallest float 0.(44 zeros)14, DBL_MIN 0.(307 zeros)22250738585072014 and the smallest
    // double 0.(323 zeros)494; just under each, half the smallest (which rounds up or to
    // zero) and less, which is out of range.
    const auto small = [](int zeros, const char* digits) {
        // For example, small(2, "5") yields "0.005"; the zero count is cast to size_t for the
        // string constructor.
        return "0." + std::string(static_cast<std::size_t>(zeros), '0') + digits;
    };
    for (const std::string& text :
         {small(37,
                "11754943508222875079687365372222456778186655567720875215087517062784172"
                "594547271728515625"),
          small(37, "117549435"),
          small(37, "117549421"),
          small(38, "1"),
          "-" + small(38, "1"),
          small(44, "7"),
          small(44, "14"),
          small(45, "7006492321624085"),
          small(45, "7"),
          small(45, "1"),
          "-" + small(45, "1"),
          small(307, "22250738585072014"),
          small(307, "2225073858507201"),
          small(310, "1"),
          small(323, "494065645841246544"),
          small(323, "247032822920623272"),
          small(323, "3"),
          small(324, "1"),
          small(400, "1"),
          "-" + small(320, "1")}) {
        // Each text goes through both types, so a float-range edge is also read as a double, and a
        // double-range edge as a float.
        ExpectSameParse<float>(text);
        ExpectSameParse<double>(text);
    }
}
