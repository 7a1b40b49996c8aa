// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A colour exactly as the game wrote it: either 0x00BBGGRR (red in the low byte) or a reference
// 0x800000nn to the desktop's colour scheme, which is resolved only when something is drawn.
using Colour = std::uint32_t;

namespace SystemColour {
inline constexpr Colour WindowText = 0x80000008;
inline constexpr Colour HighlightText = 0x8000000E;
inline constexpr Colour ButtonFace = 0x8000000F;
inline constexpr Colour ButtonText = 0x80000012;

constexpr bool isReference(Colour c) {
    return (c & 0xFF000000u) == 0x80000000u;
}
}  // namespace SystemColour

// The plain colours the game writes, as 0x00BBGGRR.
namespace RgbColour {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour Green = 0x00FF00;
inline constexpr Colour Blue = 0xFF0000;
inline constexpr Colour DarkGreen = 0x008000;
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour LightGrey = 0xC0C0C0;
}  // namespace RgbColour
