// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "runtime/colour.h"

// The driver's JSON forms: strings escaped for one line, coordinates as the shortest decimal
// that reads back as the same single-precision value, colours as eight upper-case hex digits.
std::string JsonString(std::string_view text);
std::string JsonNumber(float value);
std::string JsonColour(Colour colour);
