// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

#include "runtime/colour.h"

// Turns a stored colour into one to draw with: an RGB value as it is, a system-colour
// reference through the window's own light scheme (runtime/look.h), whatever the desktop's is.
QColor ResolveColour(Colour colour);

// The same scheme as a palette, for the widgets that lie on the drawn client area (the frame,
// the text box), so that they read as the controls around them do. The menus and the message
// boxes keep the desktop's palette.
QPalette FormPalette();
