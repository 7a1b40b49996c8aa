// SPDX-License-Identifier: MIT
#include "runtime/drawn_controls.h"

#include <algorithm>
#include <cmath>

// Grows to the box around both. An empty side is skipped, so adding into a default (empty) Area
// gives `other` itself, not a box stretched to 0,0.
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

template <typename Control>
Area PixelsOf(const Control& c) {
    // E.g. Left 10.5, Width 20: left floor(10.5) - 1 = 9, right ceil(30.5) + 1 = 32.
    return {static_cast<int>(std::floor(c.Left)) - 1, static_cast<int>(std::floor(c.Top)) - 1,
            static_cast<int>(std::ceil(c.Left + c.Width)) + 1,
            static_cast<int>(std::ceil(c.Top + c.Height)) + 1};
}
// The template is defined in this file, so only these four control types can use it from other
// files.
template Area PixelsOf(const Shape&);
template Area PixelsOf(const Label&);
template Area PixelsOf(const Picture&);
template Area PixelsOf(const Frame&);

// Name and AccessibleName are not compared: they change no pixel.
bool LooksSame(const Shape& a, const Shape& b) {
    return a.Kind == b.Kind && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
           a.Height == b.Height && a.FillColor == b.FillColor && a.FillStyle == b.FillStyle &&
           a.Visible == b.Visible;
}

bool LooksSame(const Label& a, const Label& b) {
    // Name, AccessibleName and Announced change no pixel and are not compared.
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.Caption == b.Caption && a.Align == b.Align && a.LabelFont == b.LabelFont &&
           a.ForeColor == b.ForeColor && a.BackColor == b.BackColor && a.Opaque == b.Opaque &&
           a.Bordered == b.Bordered && a.Visible == b.Visible;
}

bool LooksSame(const Picture& a, const Picture& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.Id == b.Id && a.Visible == b.Visible;
}

// Copies each control in paint order; update reads drawn_ by the same index with std::get, so
// paint order must keep its length and the control type at each position.
DrawnControls::DrawnControls(const HostWindow& window) : window_(window) {
    for (const HostWindow::Drawable& control : window_.paintOrder()) {
        std::visit([&](const auto* c) { drawn_.emplace_back(*c); }, control);
    }
}
