// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "runtime/drawn_controls.h"
#include "runtime/host_window.h"
#include "runtime/look.h"

// The page's canvas as the painter sees it: each call draws one thing, with every colour
// (0xRRGGBB, or -1 for none), font (as CSS) and measure already worked out, so that the page
// draws what it is told and decides nothing of the look. canvas.js answers each call with the
// function of the same name.
class PageCanvas {
public:
    enum ShapeKind : int { kRectangle, kCircle, kRoundedRectangle };

    // Clips to the area and fills it with the background.
    virtual void begin(std::uint32_t background, int left, int top, int width, int height) = 0;
    virtual void end() = 0;
    // The outline lies `inset` inside the box; a rounded rectangle's corners have `radius`.
    virtual void shape(int kind, float left, float top, float width, float height, int fill,
                       std::uint32_t outline, float inset, float radius) = 0;
    // The text wraps at blanks within textWidth, starting at (textLeft, textTop), aligned 0 left,
    // 1 right, 2 centred; it is clipped to the label's box.
    virtual void label(float left, float top, float width, float height, const char* text,
                       const char* font, int align, std::uint32_t fore, int back, int border,
                       float inset, float textLeft, float textTop, float textWidth) = 0;
    // `name` is the picture's file in the page's pictures/ folder.
    virtual void picture(const char* name, float left, float top, float width, float height) = 0;
    // How the page's face draws `text`: its advance, and its line's ascent and descent, each
    // rounded to whole pixels.
    struct TextSize {
        float width;
        int ascent;
        int descent;
    };
    virtual TextSize measure(const char* text, const char* font) = 0;
    // The "Controls" frame: a one-pixel outline inside the dark box, another inside the light
    // one, then the caption's blank filled and its text from (textLeft, baseline).
    virtual void frame(const Look::PixelBox& dark, const Look::PixelBox& light,
                       const Look::PixelBox& blank, float textLeft, float baseline,
                       const char* caption, const char* font, std::uint32_t darkColour,
                       std::uint32_t lightColour, std::uint32_t background, std::uint32_t text) = 0;

protected:
    ~PageCanvas() = default;
};

// Draws `area` of the client area: every control that reaches into it, in stacking order, then
// the "Controls" frame with its picture.
void PaintForm(const HostWindow& window, const Area& area, PageCanvas& canvas);

// What has changed on the client area since the last frame: the old and the new box of every
// control that looks different now.
class ChangeTracker {
public:
    explicit ChangeTracker(const HostWindow& window) : drawn_(window) {}

    // Compares the controls with how they looked when last seen; adds what changed to dirty().
    void look() {
        drawn_.update([this](const Area& area) { dirty_.add(area); });
    }
    const Area& dirty() const { return dirty_; }
    void clear() { dirty_ = {}; }

private:
    DrawnControls drawn_;
    Area dirty_;
};
