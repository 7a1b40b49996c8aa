// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

#include "runtime/colour.h"

// Turns a stored colour into one to draw with: an RGB value as it is, a system-colour
// reference through the desktop's palette.
QColor ResolveColour(Colour colour, const QPalette& palette);
