// SPDX-License-Identifier: MIT
#include "runtime/look.h"

#include <cmath>
#include <string_view>

namespace Look {

Face FaceOf(const Font& font) {
    // The layout is in pixels at 96 dots per inch: a point is 4/3 of a pixel.
    const int pixels = static_cast<int>(std::lround(font.points * 96.0 / 72.0));
    if (std::string_view(font.face) == "MS Serif") {
        return {{"Liberation Serif", "DejaVu Serif"}, "serif", pixels, font.bold};
    }
    // Arial and the old MS Sans Serif both draw with a metric-compatible sans face.
    return {{"Liberation Sans", "DejaVu Sans"}, "sans-serif", pixels, font.bold};
}

std::string CssFont(const Font& font, bool withFallbacks) {
    const Face face = FaceOf(font);
    std::string css = face.bold ? "bold " : "";
    css += std::to_string(face.pixels) + "px \"" + face.families[0] + "\"";
    if (withFallbacks) {
        for (std::size_t i = 1; i < face.families.size(); ++i) {
            css += std::string(", \"") + face.families[i] + "\"";
        }
        css += std::string(", ") + face.generic;
    }
    return css;
}

// Qt's own light scheme (Fusion's), the one the game was laid out against.
std::uint32_t SystemRgb(unsigned index) {
    switch (index) {
        case 5:   // window background
        case 14:  // highlight text
        case 20:  // button highlight
            return 0xFFFFFF;
        case 7:   // menu text
        case 8:   // window text
        case 18:  // button text
        case 23:  // tooltip text
            return 0x000000;
        case 13:
            return 0x308CC6;  // highlight
        case 16:
            return 0xB8B8B8;  // button shadow
        case 17:
            return 0x7F7F7F;  // grey text
        case 21:
            return 0x767676;  // dark shadow
        case 22:
            return 0xCACACA;  // light
        case 24:
            return 0xFFFFDC;  // tooltip
        default:
            return 0xEFEFEF;  // button face, desktop, menu
    }
}

std::uint32_t Rgb(Colour colour) {
    if (SystemColour::isReference(colour)) {
        return SystemRgb(colour & 0xFFu);
    }
    // 0x00BBGGRR to 0xRRGGBB
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

FrameLines FrameGeometry(float left, float top, float width, float height, float captionWidth,
                         int textHeight, int ascent) {
    const int halfLine = textHeight / 2;  // whole pixels, as both hosts have always rounded it
    const float lineTop = top + static_cast<float>(halfLine);
    const float lineHeight = top + height - 1 - lineTop;
    return {
        .dark = {left, lineTop, width - 1, lineHeight},
        .light = {left + 1, lineTop + 1, width - 1, lineHeight},
        .caption = {left + kFrameCaptionLeft - kFrameCaptionPadding, top,
                    captionWidth + 2 * kFrameCaptionPadding, static_cast<float>(textHeight)},
        .textLeft = left + kFrameCaptionLeft,
        .baseline = top + static_cast<float>(ascent),
    };
}

}  // namespace Look
