// SPDX-License-Identifier: MIT
#include "runtime/qt/system_colours.h"

namespace {
QPalette::ColorRole RoleOf(unsigned index) {
    switch (index) {
        case 1:  // desktop
        case 4:  // menu
            return QPalette::Window;
        case 5:
            return QPalette::Base;  // window background
        case 7:                     // menu text
        case 8:                     // window text
            return QPalette::WindowText;
        case 13:
            return QPalette::Highlight;
        case 14:
            return QPalette::HighlightedText;
        case 15:
            return QPalette::Button;  // button face
        case 16:
            return QPalette::Mid;  // button shadow
        case 17:
            return QPalette::PlaceholderText;  // grey text
        case 18:
            return QPalette::ButtonText;
        case 20:
            return QPalette::Light;  // button highlight
        case 21:
            return QPalette::Shadow;
        case 22:
            return QPalette::Midlight;
        case 23:
            return QPalette::ToolTipText;
        case 24:
            return QPalette::ToolTipBase;
        default:
            return QPalette::Window;
    }
}
}  // namespace

QColor ResolveColour(Colour colour, const QPalette& palette) {
    if (SystemColour::isReference(colour)) {
        return palette.color(QPalette::Active, RoleOf(colour & 0xFFu));
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}
