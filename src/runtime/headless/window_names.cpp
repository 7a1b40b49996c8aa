// SPDX-License-Identifier: MIT
#include "runtime/headless/window_names.h"

#include <algorithm>

namespace {
// Walks the tree depth first, putting each item before its own items, so a parent always comes
// before its children in the list.
void AddTree(std::vector<MenuItem*>& out, MenuItem* item) {
    out.push_back(item);
    for (MenuItem* child : item->Items) {
        AddTree(out, child);
    }
}

// Linear search by Name: the first match in list order wins, and a name that no entry has gives
// nullptr.
template <typename T>
T* Find(const std::vector<T*>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](T* c) { return name == c->Name; });
    return it == list.end() ? nullptr : *it;
}
}  // namespace

// Every list holds pointers into the window, so these names stay good only while the window lives.
// All lists but the menus are fixed here; the menus are gathered from the menu bar below.
WindowNames::WindowNames(KrellixVorn& w)
    : shapes{&w.shpBall,    &w.shpBlocker, &w.shpBoundaries, &w.shpBlock1,
             &w.shpBlock2,  &w.shpBlock3,  &w.shpBlock4,     &w.shpBlock5,
             &w.shpBlock6,  &w.shpBlock7,  &w.shpBlock8,     &w.shpBlock9,
             &w.shpBlock10, &w.shpBlock11, &w.shpBlock12,    &w.shpBlock13},
      labels{&w.lblScore2, &w.lblLives2, &w.lblLevel2, &w.lblStart, &w.lblBonus, &w.lblBonus2},
      timers{&w.tmrBall, &w.tmrStart, &w.tmrStrobe},
      pictures{&w.imgGreen, &w.imgSuperman},
      latches{{"BlockerEdges", &w.BlockerEdges}, {"Block1Edges", &w.Block1Edges},
              {"Block2Edges", &w.Block2Edges},   {"Block3Edges", &w.Block3Edges},
              {"Block4Edges", &w.Block4Edges},   {"Block5Edges", &w.Block5Edges},
              {"Block6Edges", &w.Block6Edges},   {"Block7Edges", &w.Block7Edges},
              {"Block8Edges", &w.Block8Edges},   {"Block9Edges", &w.Block9Edges},
              {"Block10Edges", &w.Block10Edges}, {"Block11Edges", &w.Block11Edges},
              {"Block12Edges", &w.Block12Edges}, {"Block13Edges", &w.Block13Edges}} {
    for (MenuItem* top : w.menuBar()) {
        AddTree(menus, top);
    }
}

Shape* WindowNames::shape(std::string_view name) const {
    return Find(shapes, name);
}
Label* WindowNames::label(std::string_view name) const {
    return Find(labels, name);
}
Timer* WindowNames::timer(std::string_view name) const {
    return Find(timers, name);
}
// Because parents come first, a menu and one of its items that share a name resolve to the parent.
MenuItem* WindowNames::menu(std::string_view name) const {
    return Find(menus, name);
}
Picture* WindowNames::picture(std::string_view name) const {
    return Find(pictures, name);
}

// Matches on the string paired with each latch, not on a field of the latch. The first match wins,
// and an unknown name gives nullptr.
EdgeLatches* WindowNames::latch(std::string_view name) const {
    for (const auto& [latchName, edges] : latches) {
        if (latchName == name) {
            return edges;
        }
    }
    return nullptr;
}
