// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/controls.h"

// How the window's controls look, for every host that paints them: the faces, the colours the
// system colours stand for, and the shapes' geometry. A host turns these into its own pens and
// fonts and adds nothing of its own.
namespace Look {

// --- Fonts ----------------------------------------------------------------------------------
// A face to draw one of the game's font names with: metric-compatible faces first, then a
// fallback that every Debian desktop has, then the generic family.
struct Face {
    std::array<const char*, 2> families;
    const char* generic;  // "serif" or "sans-serif"
    int pixels;           // the size in pixels on the 96-dpi layout
    bool bold;
};
Face FaceOf(const Font& font);

// The face as a CSS font: `bold 19px "Liberation Sans", "DejaVu Sans", sans-serif`, or without
// the fallbacks: `bold 19px "Liberation Sans"`.
std::string CssFont(const Font& font, bool withFallbacks = true);

// --- Colours --------------------------------------------------------------------------------
// A colour as 0xRRGGBB. A system colour resolves through one fixed light scheme rather than the
// desktop's: the game mixes two of them on its value labels (the highlight's text colour behind
// the button's text colour), which a dark theme makes the same.
std::uint32_t Rgb(Colour colour);

// The light scheme's colours of the system colour indexes (0x800000nn) 0 to 24, as 0xRRGGBB.
std::uint32_t SystemRgb(unsigned index);

// The "Controls" frame's etched line: a dark line with a light one a pixel below and right.
inline constexpr std::uint32_t kEtchDark = 0x9F9F9F;
inline constexpr std::uint32_t kEtchLight = 0xFFFFFF;

// --- Geometry -------------------------------------------------------------------------------
// Every outline is one pixel wide, of the window's text colour, and lies inside the control's
// box: its centre half a pixel in.
inline constexpr float kOutlineInset = 0.5F;
inline constexpr Colour kOutlineColour = SystemColour::WindowText;

// A rounded rectangle's corner radius.
inline float CornerRadius(float width, float height) {
    return (width < height ? width : height) / 4.0F;
}

// A bordered label's text stands this far inside its border.
inline constexpr float kLabelInsetX = 2.0F;
inline constexpr float kLabelInsetY = 1.0F;

// The "Controls" frame's caption: where its text starts from the frame's left edge, and the
// blank space kept on either side of it over the line.
inline constexpr int kFrameCaptionLeft = 10;
inline constexpr int kFrameCaptionPadding = 2;

// A box of whole pixels; an outline drawn in it lies inside it, as a control's does.
struct PixelBox {
    float left;
    float top;
    float width;
    float height;
};

// The "Controls" frame drawn at (left, top), `width` by `height`: an etched line (the dark
// outline, and the light one a pixel below and right) whose top runs through the middle of the
// caption, and the caption on a blank over the line. `captionWidth` is the caption's advance and
// `textHeight` its line's height (ascent and descent, each in whole pixels) in the host's face.
struct FrameLines {
    PixelBox dark;
    PixelBox light;
    PixelBox caption;  // the blank; the text fits it, kFrameCaptionPadding in from either side
    float textLeft;    // where the text starts, and its baseline at `ascent` below the top
    float baseline;
};
FrameLines FrameGeometry(float left, float top, float width, float height, float captionWidth,
                         int textHeight, int ascent);

}  // namespace Look
