// SPDX-License-Identifier: MIT
#include "playfield/window_names.h"

#include <algorithm>

#include "playfield/timers.h"

namespace {
// Depth first: the item is added before its items and each item's whole subtree before its next
// sibling, which gives the parents-first order of the menu list.
void AddTree(std::vector<MenuItem*>& out, MenuItem* item) {
    out.push_back(item);
    for (MenuItem* child : item->Items) {
        AddTree(out, child);
    }
}

// Linear search by Name. The first control with that name wins, and nullptr means no match.
template <typename T>
T* Find(const std::vector<T*>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](T* c) { return name == c->Name; });
    return it == list.end() ? nullptr : *it;
}
}  // namespace

WindowNames::WindowNames(KrellixVorn& w)
    : shapes{&w.shpBall, &w.shpBlocker, &w.shpBoundaries},
      labels{&w.lblScore2, &w.lblLives2, &w.lblLevel2, &w.lblStart, &w.lblBonus, &w.lblBonus2},
      timers{TimersOf(w)},
      latches{{"BlockerEdges", &w.BlockerEdges}} {
    // One shape and one latch record per block, in block-table order, so the blocks follow
    // shpBoundaries and BlockerEdges in every list.
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        shapes.push_back(&w.rowShapes[i]);
        latches.emplace_back(kBlocks[i].edgesName, &w.rowEdges[i]);
    }
    // Top-level menus in menu-bar order, each followed by its whole tree.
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
MenuItem* WindowNames::menu(std::string_view name) const {
    return Find(menus, name);
}

// Same linear search as Find, over the name of each pair, so the first matching name wins.
EdgeLatches* WindowNames::latch(std::string_view name) const {
    for (const auto& [latchName, edges] : latches) {
        if (latchName == name) {
            return edges;
        }
    }
    return nullptr;
}
