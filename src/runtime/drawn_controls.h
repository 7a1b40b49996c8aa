// SPDX-License-Identifier: MIT
#pragma once

#include <variant>
#include <vector>

#include "runtime/host_window.h"

// A rectangle of the client area in whole pixels.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive

    bool empty() const { return right <= left || bottom <= top; }
    bool intersects(const Area& other) const {
        return !empty() && !other.empty() && left < other.right && other.left < right &&
               top < other.bottom && other.top < bottom;
    }
    void add(const Area& other);
};

// The pixels a control covers, with a pixel to spare for anti-aliased edges.
template <typename Control>
Area PixelsOf(const Control& c);

// Whether two states of a control draw the same pixels: every property a painter reads.
bool LooksSame(const Shape& a, const Shape& b);
bool LooksSame(const Label& a, const Label& b);
bool LooksSame(const Picture& a, const Picture& b);

// What each drawn control looked like when its pixels were last drawn, to find what a frame
// must repaint: the old and the new box of every control that looks different now.
class DrawnControls {
public:
    explicit DrawnControls(const HostWindow& window);

    // Calls `repaint(area)` for the old and the new box of each control that changed since the
    // last call, and remembers it as it is now. Returns whether anything changed.
    template <typename Repaint>
    bool update(Repaint&& repaint) {
        bool changed = false;
        const auto& controls = window_.paintOrder();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            std::visit(
                [&](const auto* now) {
                    using Control = std::remove_cv_t<std::remove_pointer_t<decltype(now)>>;
                    Control& before = std::get<Control>(drawn_[i]);
                    if (LooksSame(before, *now)) {
                        return;
                    }
                    repaint(PixelsOf(before));
                    repaint(PixelsOf(*now));
                    before = *now;
                    changed = true;
                },
                controls[i]);
        }
        return changed;
    }

private:
    const HostWindow& window_;
    std::vector<std::variant<Shape, Label, Picture>> drawn_;
};
