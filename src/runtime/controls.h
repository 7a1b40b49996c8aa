// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/colour.h"
#include "runtime/property.h"

// Plain controls of the game window. They hold state only; the hosts draw them and deliver their
// events to the window (runtime/host_window.h), which knows which handler each one runs.

enum class ShapeKind { Rectangle, Circle, RoundedRectangle };
enum class FillStyles { Solid, Transparent };
enum class Alignment { Left, Right, Centre };

struct Font {
    const char* face;
    double points;
    bool bold = false;
};

// The same font: the same size and weight, and faces of the same name wherever each is held.
constexpr bool operator==(const Font& a, const Font& b) {
    return a.points == b.points && a.bold == b.bold &&
           (a.face == b.face || std::string_view(a.face) == b.face);
}

inline constexpr Font kWindowFont{"MS Sans Serif", 8.25};

struct Shape {
    const char* Name;
    ShapeKind Kind;
    float Left, Top, Width, Height;
    Colour FillColor;
    FillStyles FillStyle = FillStyles::Solid;
    bool Visible = true;
    // The name a screen reader reads it by; a shape without one is not read.
    const char* AccessibleName = nullptr;
};

struct Label {
    const char* Name;
    float Left, Top, Width, Height;
    std::string Caption;
    Alignment Align;
    Font LabelFont = kWindowFont;
    Colour ForeColor = SystemColour::ButtonText;
    Colour BackColor = SystemColour::ButtonFace;
    bool Opaque = true;
    bool Bordered = false;
    bool Visible = true;
    // What a screen reader says the label is, before its caption ("Score" for the score's
    // number); none where the caption says it all.
    const char* AccessibleName = nullptr;
    // A screen reader announces the label when it appears and when its caption changes.
    bool Announced = false;
};

// A picture of the game's own, a row of its table of pictures: the file it is drawn from. The
// program on top bundles the files, and its host finds each one there by that name.
struct GamePicture {
    const char* file;  // "green.gif"
};
using PictureId = const GamePicture*;

struct Picture {
    const char* Name;
    float Left, Top, Width, Height;
    PictureId Id;
    bool Visible = true;
};

struct Frame {
    const char* Name;
    float Left, Top, Width, Height;
    std::string Caption;
};

struct Timer {
    Timer(const char* name, std::uint16_t interval, bool enabled)
        : Name(name), Enabled(enabled), Interval(interval) {}

    const char* Name;
    Property<bool> Enabled;
    Property<std::uint16_t> Interval;

    bool running() const { return Enabled.get() && Interval.get() != 0; }
};

struct TextBox {
    TextBox(const char* name, float left, float top, float width, float height, std::string text)
        : Name(name),
          Left(left),
          Top(top),
          Width(width),
          Height(height),
          Text(std::move(text), Property<std::string>::Notify::OnChange),
          Visible(false) {
        // A hidden box cannot keep the keyboard focus, and showing it does not give it back.
        hiddenLosesFocus_ = Visible.listen([this] {
            if (!Visible.get()) {
                Focused = false;
            }
        });
    }

    const char* Name;
    float Left, Top, Width, Height;
    Property<std::string> Text;  // Change runs on every real change, typed or written
    Property<bool> Visible;
    bool Focused = false;
    const char* AccessibleName = nullptr;  // what a screen reader calls the box

private:
    Subscription hiddenLosesFocus_;
};

struct MenuItem {
    const char* Name;
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    std::vector<MenuItem*> Items{};
    MenuItem* Parent = nullptr;

    void add(MenuItem& child) {
        child.Parent = this;
        Items.push_back(&child);
    }

    // A click reaches a handler only on an item without a sub-menu, and only when it and every
    // menu above it are enabled.
    bool clickable() const {
        for (const MenuItem* m = this; m != nullptr; m = m->Parent) {
            if (!m->Enabled) {
                return false;
            }
        }
        return Items.empty();
    }
};
