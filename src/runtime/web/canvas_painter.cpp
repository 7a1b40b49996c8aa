// SPDX-License-Identifier: MIT
#include "runtime/web/canvas_painter.h"

#include <string>
#include <variant>
#include <vector>

#include "runtime/look.h"

namespace {

// Pictures are named by their file in the page's pictures/ folder.
const char* PictureFile(const Picture& picture) {
    // The file name comes through the picture's Id, which must be set.
    return picture.Id->file;
}

// A font's CSS, made once for each font a label shows.
const char* CssOf(const Font& font) {
    struct Made {
        Font font;
        std::string css;
    };
    // The cache lives for the whole program and keeps one entry per distinct Font, which is
    // compared by equality. CssFont runs only the first time a font is seen.
    static std::vector<Made> made;
    for (const Made& m : made) {
        if (m.font == font) {
            return m.css.c_str();
        }
    }
    made.push_back({font, Look::CssFont(font)});
    return made.back().css.c_str();
}

int Fill(Colour colour) {
    // A colour is passed as an int, so that -1 stays free to mean no fill or no border.
    return static_cast<int>(Look::Rgb(colour));
}

void Paint(PageCanvas& canvas, const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    // Rectangle is the starting value, and the switch changes it only for the other two kinds.
    int kind = PageCanvas::kRectangle;
    switch (shape.Kind) {
        case ShapeKind::Rectangle:
            break;
        case ShapeKind::Circle:
            kind = PageCanvas::kCircle;
            break;
        case ShapeKind::RoundedRectangle:
            kind = PageCanvas::kRoundedRectangle;
            break;
    }
    // Only a solid fill style gets a fill colour. The outline is drawn in every case.
    canvas.shape(kind, shape.Left, shape.Top, shape.Width, shape.Height,
                 shape.FillStyle == FillStyles::Solid ? Fill(shape.FillColor) : -1,
                 Look::Rgb(Look::kOutlineColour), Look::kOutlineInset,
                 Look::CornerRadius(shape.Width, shape.Height));
}

void Paint(PageCanvas& canvas, const Label& label) {
    if (!label.Visible) {
        return;
    }
    int align = 0;
    switch (label.Align) {
        case Alignment::Left:
            break;
        case Alignment::Right:
            align = 1;
            break;
        case Alignment::Centre:
            align = 2;
            break;
    }
    // A bordered label's text starts inset from its box. The wrap width loses that inset on both
    // sides: width − 2 × insetX.
    const float insetX = label.Bordered ? Look::kLabelInsetX : 0.0F;
    const float insetY = label.Bordered ? Look::kLabelInsetY : 0.0F;
    canvas.label(label.Left, label.Top, label.Width, label.Height, label.Caption.c_str(),
                 CssOf(label.LabelFont), align, Look::Rgb(label.ForeColor),
                 label.Opaque ? Fill(label.BackColor) : -1,
                 label.Bordered ? Fill(Look::kOutlineColour) : -1, Look::kOutlineInset,
                 label.Left + insetX, label.Top + insetY, label.Width - 2 * insetX);
}

void Paint(PageCanvas& canvas, const Picture& picture) {
    if (picture.Visible) {
        canvas.picture(PictureFile(picture), picture.Left, picture.Top, picture.Width,
                       picture.Height);
    }
}

}  // namespace

void PaintForm(const HostWindow& window, const Area& area, PageCanvas& canvas) {
    // begin clips to the area and paints it with the button face colour, so every later call draws
    // only inside the area.
    canvas.begin(Look::Rgb(SystemColour::ButtonFace), area.left, area.top, area.right - area.left,
                 area.bottom - area.top);
    // Controls are drawn in paint order, so a later one covers an earlier one where they overlap.
    for (const HostWindow::Drawable& control : window.paintOrder()) {
        std::visit(
            [&](const auto* c) {
                // A control outside the area is skipped; one that only partly reaches in is drawn
                // whole and clipped by begin.
                if (PixelsOf(*c).intersects(area)) {
                    Paint(canvas, *c);
                }
            },
            control);
    }
    // The frame is drawn after every control, so it and its picture lie on top of them.
    const Frame& frame = window.frame();
    if (PixelsOf(frame).intersects(area)) {
        const char* font = CssOf(kWindowFont);
        // The caption is measured first so that FrameGeometry can size the caption's gap and place
        // its baseline. The line height passed is ascent + descent.
        const PageCanvas::TextSize text = canvas.measure(frame.Caption.c_str(), font);
        const Look::FrameLines lines =
            Look::FrameGeometry(frame.Left, frame.Top, frame.Width, frame.Height, text.width,
                                text.ascent + text.descent, text.ascent);
        canvas.frame(lines.dark, lines.light, lines.caption, lines.textLeft, lines.baseline,
                     frame.Caption.c_str(), font, Look::kEtchDark, Look::kEtchLight,
                     Look::Rgb(SystemColour::ButtonFace), Look::Rgb(SystemColour::ButtonText));
        // The picture is taken as a copy, and its position is relative to the frame. Adding the
        // frame's Left and Top gives window coordinates without changing the window's own picture.
        Picture image = window.framePicture();  // placed inside its frame
        image.Left += frame.Left;
        image.Top += frame.Top;
        Paint(canvas, image);
    }
    // end closes the clip that begin opened.
    canvas.end();
}
