// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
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

// Which labels to announce after an event: a label marked Announced when it appears and when its
// caption changes while it shows. A label that blinks (hidden for less than kBlink) is not
// announced again each time it shows, unless its caption changed meanwhile.
class Announcer {
public:
    using Millis = std::int64_t;
    static constexpr Millis kBlink = 1000;

    // The first look announces every announced label that shows.
    std::vector<AccessibleControl> look(const HostWindow& window, Millis now);

private:
    struct Seen {
        bool visible = false;
        std::string name;
        Millis hiddenAt = 0;
        bool everShown = false;
    };
    std::unordered_map<const void*, Seen> seen_;
};
