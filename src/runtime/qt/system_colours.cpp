// SPDX-License-Identifier: MIT
#include "runtime/qt/system_colours.h"

#include "runtime/look.h"

namespace {
// A QRgb packs its value as 0xAARRGGBB, and fromRgb ignores the alpha byte, so every colour made
// here is opaque.
QColor FromRgb(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// `index` is the system colour's number, the low byte of a 0x800000nn reference.
QColor System(unsigned index) {
    return FromRgb(Look::SystemRgb(index));
}
}  // namespace

// RGB values and system references alike are resolved through Look::Rgb.
QColor ResolveColour(Colour colour) {
    return FromRgb(Look::Rgb(colour));
}

// Each role from the system colour the game's colour references name it by (0x800000nn).
QPalette FormPalette() {
    // Every role takes a numbered system colour except Dark, which comes from Look::kEtchDark.
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, System(15)},
        {QPalette::WindowText, System(8)},
        {QPalette::Base, System(5)},
        {QPalette::AlternateBase, System(15)},
        {QPalette::Text, System(8)},
        {QPalette::Button, System(15)},
        {QPalette::ButtonText, System(18)},
        {QPalette::Highlight, System(13)},
        {QPalette::HighlightedText, System(14)},
        {QPalette::Light, System(20)},
        {QPalette::Midlight, System(22)},
        {QPalette::Mid, System(16)},
        {QPalette::Dark, FromRgb(Look::kEtchDark)},
        {QPalette::Shadow, System(21)},
        {QPalette::PlaceholderText, System(17)},
        {QPalette::ToolTipBase, System(24)},
        {QPalette::ToolTipText, System(23)},
    };
    for (const auto& [role, colour] : roles) {
        palette.setColor(role, colour);  // in every colour group
    }
    // This loop has to follow the first one: that one set these three roles in every group, and
    // this one then greys them in the Disabled group alone, to the same System(17) as
    // PlaceholderText.
    for (const QPalette::ColorRole greyed :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, greyed, System(17));
    }
    return palette;
}
