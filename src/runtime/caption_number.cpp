// SPDX-License-Identifier: MIT
#include "runtime/caption_number.h"

#include <array>
#include <cmath>

#include "runtime/float_chars.h"

// Only the leading number counts: " 12.5x" gives 12.5; "", "abc" and an unreadable or out-of-range
// number give 0.
double CaptionToNumber(std::string_view caption) {
    std::size_t start = caption.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0.0;
    }
    caption.remove_prefix(start);
    // from_chars has no leading '+'; accept it as a number reader would.
    if (!caption.empty() && caption.front() == '+') {
        caption.remove_prefix(1);
    }
    double value = 0.0;
    // `end` is not used, so text after the number is allowed.
    auto [end, error] = FloatFromChars(caption.data(), caption.data() + caption.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

std::string NumberToCaption(double value) {
    if (value == 0.0) {
        return "0";  // also for -0, which the arithmetic can produce
    }
    // Room for the longest fixed text of a double, a tiny value of a little over 320 characters.
    std::array<char, 400> buffer{};
    auto [end, error] =
        FloatToChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc()) {
        return "0";
    }
    return std::string(buffer.data(), end);
}
