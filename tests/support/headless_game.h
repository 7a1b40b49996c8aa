// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/krellix_vorn.h"
#include "runtime/headless/headless_runtime.h"

// A game on the headless runtime, as the driver starts it (Form_Load has run), recording every
// beep, message box and end as the driver would print them.
struct HeadlessGame {
    std::vector<std::string> lines;
    EventGate::Counts counts;
    HeadlessRuntime runtime{[this](std::string_view line) { lines.emplace_back(line); }};
    KrellixVorn game{runtime};

    HeadlessGame() {
        runtime.gate().countInto(&counts);
        runtime.attach(game);
        game.load();
    }

    // The ball stands still, out of reach of every block and the blocker, unless placed.
    void placeBall(float left, float top, bool down, bool right) {
        game.shpBall.Left = left;
        game.shpBall.Top = top;
        game.blnBallDown = down;
        game.blnBallRight = right;
    }

    // Runs `n` ball ticks directly, as the timer would.
    void tick(int n = 1) {
        for (int i = 0; i < n && !runtime.ended(); ++i) {
            game.tmrBall_Timer();
        }
    }

    long count(std::string_view prefix) const {
        long n = 0;
        for (const auto& l : lines) {
            n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    long beeps() const { return count("beep"); }
    long boxes() const { return count("msgbox"); }
    // The message boxes shown so far, as the driver prints them.
    std::vector<std::string> boxLines() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.rfind("msgbox", 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }
};

// A menu item by a name that a table of cases holds.
inline MenuItem& MenuNamed(KrellixVorn& g, std::string_view name) {
    std::vector<MenuItem*> open(g.menuBar().begin(), g.menuBar().end());
    while (!open.empty()) {
        MenuItem* item = open.back();
        open.pop_back();
        if (name == item->Name) {
            return *item;
        }
        open.insert(open.end(), item->Items.begin(), item->Items.end());
    }
    throw std::invalid_argument("no menu item " + std::string(name));
}

// Every block, in the order of the table.
inline std::vector<Shape*> Blocks(KrellixVorn& g) {
    std::vector<Shape*> blocks;
    for (Shape& b : g.rowShapes) {
        blocks.push_back(&b);
    }
    return blocks;
}

// Where a level sets out blocks 1 to 13 (a new game only 1 to 10).
struct BlockPlace {
    float left, top;
};
inline constexpr BlockPlace kBlockPlaces[] = {{8, 96},  {104, 96}, {200, 96}, {296, 96}, {392, 96},
                                              {8, 32},  {104, 32}, {200, 32}, {296, 32}, {392, 32},
                                              {56, 64}, {200, 64}, {344, 64}};
static_assert(std::size(kBlockPlaces) == kBlockCount, "a place for every row of the block table");

// Blocks 1 to `count` stand visible in their places, 97 by 25.
inline void ExpectBlocksInPlace(KrellixVorn& g, std::size_t count) {
    const auto blocks = Blocks(g);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(blocks[i]->Name);
        EXPECT_TRUE(blocks[i]->Visible);
        EXPECT_EQ(blocks[i]->Left, kBlockPlaces[i].left);
        EXPECT_EQ(blocks[i]->Top, kBlockPlaces[i].top);
        EXPECT_EQ(blocks[i]->Width, 97);
        EXPECT_EQ(blocks[i]->Height, 25);
    }
}

// A struck block: parked right of the playfield and hidden.
inline void Park(Shape& block) {
    block.Left = 570;
    block.Visible = false;
}

// The blocker's latches, then those of the blocks.
inline std::vector<EdgeLatches*> LatchRecords(KrellixVorn& g) {
    std::vector<EdgeLatches*> records{&g.BlockerEdges};
    for (EdgeLatches& e : g.rowEdges) {
        records.push_back(&e);
    }
    return records;
}

inline bool AllLatchesClear(KrellixVorn& g) {
    for (const EdgeLatches* e : LatchRecords(g)) {
        if (e->TopIn || e->BottomIn || e->RightIn || e->LeftIn) {
            return false;
        }
    }
    return true;
}
