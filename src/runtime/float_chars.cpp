// SPDX-License-Identifier: MIT
#include "runtime/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace portable {
namespace {

// The longest prefix of the form -?(digits[.digits]|.digits), as from_chars takes it in fixed form.
const char* FixedEnd(const char* first, const char* last) {
    // E.g. "-12.5x" stops before 'x', "12." takes the dot, "-.5" is accepted, and "." or "-" alone
    // give `first`.
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') {
        ++p;
    }
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = p + 1;
        const char* q = fraction;
        while (q != last && *q >= '0' && *q <= '9') {
            ++q;
        }
        // A dot with no digits on either side is not consumed.
        if (q != fraction || any) {
            any = true;
            p = q;
        }
    }
    return any ? p : first;
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtod would also read exponents, hex and "inf"; cutting the text at FixedEnd first keeps it
    // to fixed form, so "1e5" reads as 1 and ends at 'e'.
    const char* end = FixedEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // Copied so strtod sees a terminated string that ends where FixedEnd did.
    const std::string text(first, end);
    // Cleared so the ERANGE test below reflects this call only.
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) {
        parsed = std::strtof(text.c_str(), nullptr);
    } else {
        parsed = std::strtod(text.c_str(), nullptr);
    }
    // The C library reports underflow on every subnormal too; only a value that became zero or
    // infinity is out of range.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) {
        return {end, std::errc::result_out_of_range};
    }
    // Written only on success; on error `value` keeps what it held.
    value = parsed;
    return {end, std::errc()};
}

// A float is compared after strtof, so it takes the fewest digits that read back as that float,
// not as the double.
template <typename T>
bool ReadsBack(const char* text, T value) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr) == value;
    } else {
        return std::strtod(text, nullptr) == value;
    }
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value, std::chars_format format) {
    std::string out;
    if (std::isnan(value) || std::isinf(value)) {
        out = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                : (value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back, correctly rounded: the closest text of
        // that length, as the standard's shortest form is.
        char scientific[64];
        // Tries 1, 2, … significant digits. E.g. 12.5: "1e+01" reads 10, "1.2e+01" 12, "1.25e+01"
        // matches and stops.
        for (int precision = 0; precision < 40; ++precision) {
            std::snprintf(scientific, sizeof scientific, "%.*e", precision,
                          static_cast<double>(value));
            if (ReadsBack(scientific, value)) {
                break;
            }
        }
        if (format == std::chars_format::scientific) {
            out = scientific;
        } else {
            // Written out in full: the digits, then zeros to the decimal point or after it.
            std::string_view text(scientific);
            if (text.front() == '-') {
                out += '-';
                text.remove_prefix(1);
            }
            // E.g. "1.25e+01": digits "125", exponent 1, point 2, written "12.5".
            const std::size_t e = text.find('e');
            std::string digits;
            for (const char c : text.substr(0, e)) {
                if (c != '.') {
                    digits += c;
                }
            }
            const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
            const int point = exponent + 1;
            const int count = static_cast<int>(digits.size());
            // Zero is printed as "0e+00"; a negative zero has its '-' written above, giving "-0".
            if (digits == "0") {
                out += '0';
            } else if (point <= 0) {
                // E.g. 0.05: "5e-02", point -1, written "0." then one '0' then "5".
                out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
            } else if (point >= count) {
                // Every text of that length is an integer as long: the exact value is closest.
                char whole[400];
                // E.g. 1e20: shortest "1e+20", point 21 ≥ 1 digit, so "%.0f" writes the 21-digit
                // integer; fabs because the sign is already in `out`.
                std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
                out += whole;
            } else {
                // The point falls inside the digits: those before it, '.', the rest.
                out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
                       digits.substr(static_cast<std::size_t>(point));
            }
        }
    }
    // Nothing is written when the text does not fit; like std::to_chars it returns `last` with
    // value_too_large.
    if (out.size() > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(out.begin(), out.end(), first), std::errc()};
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return Write(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return Write(first, last, value, format);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
// Where the library has floating-point to_chars, the four functions forward to it, reading in
// fixed form only.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
#else
// Otherwise they forward to the portable versions above.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FloatFromChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return portable::FloatToChars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return portable::FloatToChars(first, last, value, format);
}
#endif
