// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "playfield/krellix_vorn.h"

// The driver's view of the window: the controls and fields it can name, each list in the order
// the state line prints it.
struct WindowNames {
    explicit WindowNames(KrellixVorn& window);

    std::vector<Shape*> shapes;    // shpBall, shpBlocker, shpBoundaries, then the blocks
    std::vector<Label*> labels;    // the six labels the game writes
    std::vector<Timer*> timers;    // in the order of the timer table
    std::vector<MenuItem*> menus;  // the whole menu tree, parents before their items
    // BlockerEdges, then the blocks' records under the names of the block table
    std::vector<std::pair<std::string_view, EdgeLatches*>> latches;

    Shape* shape(std::string_view name) const;
    Label* label(std::string_view name) const;
    Timer* timer(std::string_view name) const;
    MenuItem* menu(std::string_view name) const;
    EdgeLatches* latch(std::string_view name) const;
};
