// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "runtime/host_window.h"

// Draws the client area on the page's canvas: every control in stacking order with the desktop's
// shapes, outlines, fonts and colours, then the "Controls" frame with its picture.
void PaintForm(const HostWindow& window);

// An RGB colour 0xRRGGBB for the page, a system colour resolved as the desktop's palette has it.
std::uint32_t PageColour(Colour colour);

// What the controls look like now, in a few bytes each: when it has not changed since the last
// frame, no frame is needed.
std::string Appearance(const HostWindow& window);
