// SPDX-License-Identifier: MIT
#pragma once

#include <charconv>

// std::from_chars and std::to_chars for floating point, also where the standard library lacks
// them (the browser build's libc++). Same results: fixed notation without exponent on input,
// the shortest text that reads back as the same value on output.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);

// The same on top of the C library alone, whatever the standard library has; the tests hold it
// against std::from_chars and std::to_chars.
namespace portable {
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
// Only std::chars_format::fixed and std::chars_format::scientific.
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
}  // namespace portable
