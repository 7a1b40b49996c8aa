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

    std::vector<Shape*> shapes;      // shpBall, shpBlocker, shpBoundaries, shpBlock1..13
    std::vector<Label*> labels;      // the six labels the game writes
    std::vector<Timer*> timers;      // tmrBall, tmrStart, tmrStrobe
    std::vector<MenuItem*> menus;    // the whole menu tree, parents before their items
    std::vector<Picture*> pictures;  // imgGreen, imgSuperman
    std::vector<std::pair<std::string_view, EdgeLatches*>> latches;  // BlockerEdges, Block1..13

    Shape* shape(std::string_view name) const;
    Label* label(std::string_view name) const;
    Timer* timer(std::string_view name) const;
    MenuItem* menu(std::string_view name) const;
    Picture* picture(std::string_view name) const;
    EdgeLatches* latch(std::string_view name) const;
};
