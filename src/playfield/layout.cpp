// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>

#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "playfield/timers.h"

// show receives pointers to paintOrder_, menuBar_ and the controls, so the paint order and the
// menu tree are built before it.
KrellixVorn::KrellixVorn(Services& services) : services_(services) {
    buildLayout();
    buildMenuBar();
    show({.caption = kCaption,
          .clientWidth = kClientWidth,
          .clientHeight = kClientHeight,
          .paintOrder = &paintOrder_,
          .frame = &Frame1,
          .framePicture = &Image1,
          .textBox = &txtCheats,
          .menuBar = &menuBar_,
          .timers = TimersInTieOrder(*this)});
}

namespace {
template <std::size_t... I>
std::array<Shape, kBlockCount> ShapesOf(std::index_sequence<I...>) {
    // The pack gives one Shape per row of kBlocks, in table order, so rowShapes[i] is the shape of
    // kBlocks[i] from the start.
    return {Shape{kBlocks[I].name, ShapeKind::Rectangle, kBlocks[I].left, kBlocks[I].top,
                  kBlockWidth, kBlockHeight, kBlocks[I].colour}...};
}
}  // namespace

std::array<Shape, kBlockCount> KrellixVorn::BlocksAtStart() {
    return ShapesOf(std::make_index_sequence<kBlockCount>());
}

void KrellixVorn::buildLayout() {
    txtCheats.AccessibleName = "Cheat code";
    // Bottom first. Frame1 (with Image1) and txtCheats lie on top of everything, where each host
    // shows them itself, so they are not in this list.
    paintOrder_ = {&imgSuperman,    &imgGreen,   &shpBoundaries, &lblVorn,  &lblLevel,
                   &lblLevel2,      &lblScore,   &lblScore2,     &lblLives, &lblLives2,
                   &lblDevelopment, &shpBlocker, &shpBall,       &lblStart, &lblTitle,
                   &lblBonus,       &lblBonus2};
    // Each block goes directly above the control its row names, which may be another block.
    const auto nameOf = [](const Drawable& d) {
        return std::visit([](const auto* c) { return std::string_view(c->Name); }, d);
    };
    std::array<bool, kBlockCount> stacked{};
    // Passes repeat because a block may stack on a block not yet inserted. Pass one places blocks
    // 1, 5 and 6 to 13; block 2 waits for block 5, which comes later in the table. Pass two then
    // places 2, 3 and 4.
    for (std::size_t placed = 0; placed < kBlockCount;) {
        const std::size_t before = placed;
        for (std::size_t i = 0; i < kBlockCount; ++i) {
            // The target is looked up again for each row, because every insert may move the
            // elements and leave earlier iterators invalid.
            const auto on =
                std::find_if(paintOrder_.begin(), paintOrder_.end(),
                             [&](const Drawable& d) { return nameOf(d) == kBlocks[i].stacksOn; });
            if (!stacked[i] && on != paintOrder_.end()) {
                paintOrder_.insert(on + 1, &rowShapes[i]);
                stacked[i] = true;
                ++placed;
            }
        }
        assert(placed > before && "a block stacks on a control that is not there");
        // Where the assert is compiled out, this stops a name that is missing from the paint order
        // from looping forever.
        if (placed == before) {
            break;
        }
    }
}

void KrellixVorn::buildMenuBar() {
    // There is one push per row of kMenu, so this capacity is never exceeded.
    menuItems_.reserve(kMenuCount);  // the tree points into it: it must never move
    for (const MenuRow& row : kMenu) {
        menuItems_.push_back({.Name = row.name,
                              .Caption = row.caption,
                              .Checked = row.checked,
                              .Enabled = row.enabled});
        MenuItem& item = menuItems_.back();
        if (row.parent == nullptr) {
            menuBar_.push_back(&item);
            continue;
        }
        // Only items already pushed are searched, so a parent must come before its items in the
        // table, as MenuTableIsSound checks. Names are unique, so the first match is the right
        // one.
        for (MenuItem& parent : menuItems_) {
            if (std::string_view(parent.Name) == row.parent) {
                parent.add(item);
                break;
            }
        }
    }
}

// The three lines are joined with CR LF breaks.
std::string KrellixVorn::AboutText() {
    return std::string(identity::kName) + "\r\n" + identity::kCreditProgramming + "\r\n" +
           identity::kCreditPictures;
}
