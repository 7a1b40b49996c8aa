// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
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

inline constexpr Font kWindowFont{"MS Sans Serif", 8.25};

struct Shape {
    const char* Name;
    ShapeKind Kind;
    float Left, Top, Width, Height;
    Colour FillColor;
    FillStyles FillStyle = FillStyles::Solid;
    bool Visible = true;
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
};

struct Picture {
    const char* Name;
    float Left, Top, Width, Height;
    const char* Resource;  // a Qt resource path, decoded by the Qt backend on first show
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
