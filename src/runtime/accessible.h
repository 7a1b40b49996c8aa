// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/host_window.h"

// What a screen reader reads of the drawn controls, the same on every host: every label, by its
// caption (after what it is, where the label says so), and every shape that has a name.
struct AccessibleControl {
    enum class Role { Text, Graphic };
    Role role;
    const void* control;  // the Label or Shape it reads
    std::string name;
    bool visible;
    float left, top, width, height;
};

// The controls a screen reader reads, in layout order: top to bottom, then left to right.
std::vector<AccessibleControl> ReadingOrder(const HostWindow& window);

// Which labels to announce after an event, at a pace a screen reader can speak: a label marked
// Announced when it appears and when its caption changes while it shows. A label that blinks
// (hidden for less than kBlink) is not announced again each time it shows, unless its caption
// changed meanwhile. A value (a label named by what it holds: the score, the lives, the level)
// is announced at most once every kValueGap; what it becomes meanwhile is held, and its latest
// caption announced when the gap is over. A message is announced when it appears.
class Announcer {
public:
    using Millis = std::int64_t;
    static constexpr Millis kBlink = 1000;
    static constexpr Millis kValueGap = 1000;

    // The first look announces every announced label that shows.
    std::vector<AccessibleControl> look(const HostWindow& window, Millis now);
    // When a held value is next due, for the host to look again then; nullopt if none is held.
    std::optional<Millis> heldUntil() const;

private:
    struct Seen {
        bool visible = false;
        std::string name;
        Millis hiddenAt = 0;
        bool everShown = false;
        bool held = false;
        Millis toldAt = 0;
        bool everTold = false;
    };
    std::unordered_map<const void*, Seen> seen_;
};
