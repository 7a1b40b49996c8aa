// SPDX-License-Identifier: MIT
#include "runtime/accessible.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace {
// Spaces only, at both ends: "  12 " gives "12", and an all-blank caption gives "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// E.g. AccessibleName "Score" with caption " 120" reads "Score 120"; without a name, the trimmed
// caption alone.
std::string NameOf(const Label& label) {
    std::string caption = Trimmed(label.Caption);
    if (label.AccessibleName == nullptr) {
        return caption;
    }
    return std::string(label.AccessibleName) + " " + caption;
}
}  // namespace

std::vector<AccessibleControl> ReadingOrder(const HostWindow& window) {
    std::vector<AccessibleControl> read;
    // Paint order survives only as the tie-break, since the stable sort keeps it for controls at
    // the same top and left.
    for (const HostWindow::Drawable& drawable : window.paintOrder()) {
        std::visit(
            [&read](const auto* c) {
                using Control = std::remove_cvref_t<decltype(*c)>;
                if constexpr (std::is_same_v<Control, Label>) {
                    read.push_back({AccessibleControl::Role::Text, c, NameOf(*c), c->Visible,
                                    c->Left, c->Top, c->Width, c->Height});
                } else if constexpr (std::is_same_v<Control, Shape>) {
                    // Unnamed shapes are left out; every label is listed, hidden ones too, with
                    // `visible` false.
                    if (c->AccessibleName != nullptr) {
                        read.push_back({AccessibleControl::Role::Graphic, c, c->AccessibleName,
                                        c->Visible, c->Left, c->Top, c->Width, c->Height});
                    }
                }
            },
            drawable);
    }
    // Sorted by top, then left, so a control higher up is read first even if it stands further
    // right.
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return read;
}

std::vector<AccessibleControl> Announcer::look(const HostWindow& window, Millis now) {
    std::vector<AccessibleControl> announce;
    for (const AccessibleControl& control : ReadingOrder(window)) {
        if (control.role != AccessibleControl::Role::Text) {
            continue;
        }
        // Role::Text comes only from labels in ReadingOrder, so `control` points at a Label.
        const auto* label = static_cast<const Label*>(control.control);
        if (!label->Announced) {
            continue;
        }
        // A label seen for the first time gets defaults (never shown, not visible), so if it shows
        // it counts as appeared.
        Seen& seen = seen_[control.control];
        if (control.visible) {
            // E.g. hidden at 5000 and shown at 5600: 600 < kBlink, not appeared; shown at 6200
            // instead, it has appeared.
            const bool appeared =
                !seen.visible && (!seen.everShown || now - seen.hiddenAt >= kBlink);
            const bool changed = seen.everShown && seen.name != control.name;
            const bool due = appeared || changed || seen.held;
            // Only labels with an AccessibleName are held. E.g. told at 2000, changed at 2400:
            // held; the first look at 3000 or later finds `held` and tells the latest caption.
            if (due && label->AccessibleName != nullptr && seen.everTold &&
                now - seen.toldAt < kValueGap) {
                seen.held = true;  // told a moment ago: the latest caption waits its turn
            } else if (due) {
                announce.push_back(control);
                seen.held = false;
                seen.toldAt = now;
                seen.everTold = true;
            }
            seen.everShown = true;
            seen.name = control.name;
        } else if (seen.visible) {
            seen.hiddenAt = now;
            seen.held = false;
        }
        seen.visible = control.visible;
    }
    return announce;
}

// The earliest toldAt + kValueGap over all held labels.
std::optional<Announcer::Millis> Announcer::heldUntil() const {
    std::optional<Millis> until;
    for (const auto& [control, seen] : seen_) {
        if (seen.held) {
            const Millis due = seen.toldAt + kValueGap;
            until = until ? std::min(*until, due) : due;
        }
    }
    return until;
}
