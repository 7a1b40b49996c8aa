// SPDX-License-Identifier: MIT
#include "runtime/web/canvas_painter.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

// clang-format off
EM_JS(void, krellix_begin_frame, (std::uint32_t background, int left, int top, int width,
                                  int height), {
    Module.krellix.canvas.begin(background, left, top, width, height);
});
EM_JS(void, krellix_end_frame, (), { Module.krellix.canvas.end(); });
EM_JS(void, krellix_shape, (int kind, float left, float top, float width, float height,
                            int fill, std::uint32_t outline), {
    Module.krellix.canvas.shape(kind, left, top, width, height, fill, outline);
});
EM_JS(void, krellix_label, (float left, float top, float width, float height, const char* text,
                            int serif, int pixels, int bold, int align, std::uint32_t fore,
                            int back, int border), {
    Module.krellix.canvas.label(left, top, width, height, UTF8ToString(text), serif !== 0, pixels,
                                bold !== 0, align, fore, back, border);
});
EM_JS(void, krellix_picture, (const char* name, float left, float top, float width,
                              float height), {
    Module.krellix.canvas.picture(UTF8ToString(name), left, top, width, height);
});
EM_JS(void, krellix_frame, (float left, float top, float width, float height,
                            const char* caption, int pixels, std::uint32_t text), {
    Module.krellix.canvas.frame(left, top, width, height, UTF8ToString(caption), pixels, text);
});
// clang-format on

namespace {

// The desktop's light palette, as Qt gives it on every platform the game is tested on.
std::uint32_t SystemRgb(unsigned index) {
    switch (index) {
        case 5:   // window background
        case 20:  // button highlight
            return 0xFFFFFF;
        case 7:   // menu text
        case 8:   // window text
        case 18:  // button text
        case 23:  // tooltip text
            return 0x000000;
        case 13:
            return 0x308CC6;  // highlight
        case 14:
            return 0xFFFFFF;  // highlight text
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

// Pictures are named by their file in the page's pictures/ folder.
const char* PictureFile(const Picture& picture) {
    return picture.Id->file;
}

int PixelsOf(const Font& font) {  // its size in pixels
    // The layout is in pixels at 96 dots per inch: a point is 4/3 of a pixel.
    return static_cast<int>(std::lround(font.points * 96.0 / 72.0));
}

void Paint(const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    const int fill =
        shape.FillStyle == FillStyles::Solid ? static_cast<int>(PageColour(shape.FillColor)) : -1;
    krellix_shape(static_cast<int>(shape.Kind), shape.Left, shape.Top, shape.Width, shape.Height,
                  fill, PageColour(SystemColour::WindowText));
}

void Paint(const Label& label) {
    if (!label.Visible) {
        return;
    }
    const bool serif = std::string_view(label.LabelFont.face) == "MS Serif";
    const int back = label.Opaque ? static_cast<int>(PageColour(label.BackColor)) : -1;
    const int border = label.Bordered ? static_cast<int>(PageColour(SystemColour::WindowText)) : -1;
    krellix_label(label.Left, label.Top, label.Width, label.Height, label.Caption.c_str(),
                  serif ? 1 : 0, PixelsOf(label.LabelFont), label.LabelFont.bold ? 1 : 0,
                  static_cast<int>(label.Align), PageColour(label.ForeColor), back, border);
}

void Paint(const Picture& picture) {
    if (picture.Visible) {
        krellix_picture(PictureFile(picture), picture.Left, picture.Top, picture.Width,
                        picture.Height);
    }
}

// The bytes of what a control shows, compared from frame to frame to find what changed.
template <typename... Values>
std::string Bytes(const Values&... values) {
    std::string out;
    out.reserve((sizeof(Values) + ...));
    (out.append(reinterpret_cast<const char*>(&values), sizeof(Values)), ...);
    return out;
}

std::string LookOf(const Shape& s) {
    return Bytes(s.Kind, s.Left, s.Top, s.Width, s.Height, s.FillColor, s.FillStyle, s.Visible);
}

std::string LookOf(const Label& l) {
    return Bytes(l.Left, l.Top, l.Width, l.Height, l.ForeColor, l.BackColor, l.Visible) + l.Caption;
}

std::string LookOf(const Picture& p) {
    return Bytes(p.Left, p.Top, p.Width, p.Height, p.Visible);
}

// The pixels a control covers, with a pixel to spare for anti-aliased edges.
template <typename Control>
Area PixelsOf(const Control& c) {
    return {static_cast<int>(std::floor(c.Left)) - 1, static_cast<int>(std::floor(c.Top)) - 1,
            static_cast<int>(std::ceil(c.Left + c.Width)) + 1,
            static_cast<int>(std::ceil(c.Top + c.Height)) + 1};
}

}  // namespace

std::uint32_t PageColour(Colour colour) {
    if (SystemColour::isReference(colour)) {
        return SystemRgb(colour & 0xFFu);
    }
    // 0x00BBGGRR to 0xRRGGBB
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

void Area::add(const Area& other) {
    if (other.empty()) {
        return;
    }
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void PaintForm(const HostWindow& window, const Area& area) {
    krellix_begin_frame(PageColour(SystemColour::ButtonFace), area.left, area.top,
                        area.right - area.left, area.bottom - area.top);
    for (const HostWindow::Drawable& control : window.paintOrder()) {
        std::visit(
            [&](const auto* c) {
                if (PixelsOf(*c).intersects(area)) {
                    Paint(*c);
                }
            },
            control);
    }
    const Frame& frame = window.frame();
    if (PixelsOf(frame).intersects(area)) {
        krellix_frame(frame.Left, frame.Top, frame.Width, frame.Height, frame.Caption.c_str(),
                      PixelsOf(kWindowFont), PageColour(SystemColour::ButtonText));
        Picture image = window.framePicture();  // placed inside its frame
        image.Left += frame.Left;
        image.Top += frame.Top;
        Paint(image);
    }
    krellix_end_frame();
}

void ChangeTracker::look(const HostWindow& window) {
    const auto& controls = window.paintOrder();
    seen_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        std::visit(
            [&](const auto* c) {
                std::string now = LookOf(*c);
                if (now == seen_[i].look) {
                    return;
                }
                const Area box = PixelsOf(*c);
                dirty_.add(seen_[i].box);
                dirty_.add(box);
                seen_[i] = {std::move(now), box};
            },
            controls[i]);
    }
}
