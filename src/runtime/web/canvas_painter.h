// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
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

// Draws `area` of the client area on the page's canvas: every control that reaches into it, in
// stacking order, with the desktop's shapes, outlines, fonts and colours, then the "Controls"
// frame with its picture.
void PaintForm(const HostWindow& window, const Area& area);

// An RGB colour 0xRRGGBB for the page, a system colour resolved as the desktop's palette has it.
std::uint32_t PageColour(Colour colour);

// What has changed on the client area since the last frame: the old and the new box of every
// control that looks different now.
class ChangeTracker {
public:
    // Compares the controls with how they looked when last seen; adds what changed to dirty().
    void look(const HostWindow& window);
    const Area& dirty() const { return dirty_; }
    void clear() { dirty_ = {}; }

private:
    struct Seen {
        std::string look;
        Area box;
    };
    std::vector<Seen> seen_;
    Area dirty_;
};
