// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/colour.h"
#include "runtime/property.h"

// Plain controls of the game window. They hold state only; the backends draw them and deliver
// their events, and the window binds its handlers to the event members.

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
    std::function<void()> OnTimer;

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
        Visible.setOnWrite([this] {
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
    std::function<void()> OnClick;
};

struct MenuItem {
    const char* Name;
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    std::vector<MenuItem*> Items{};
    MenuItem* Parent = nullptr;
    std::function<void()> Click{};  // empty for an item that only opens its sub-menu

    void add(MenuItem& child) {
        child.Parent = this;
        Items.push_back(&child);
    }

    // A click reaches the handler only when this item and every menu above it are enabled.
    bool clickable() const {
        for (const MenuItem* m = this; m != nullptr; m = m->Parent) {
            if (!m->Enabled) {
                return false;
            }
        }
        return static_cast<bool>(Click);
    }
};
