// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iterator>

#include "runtime/colour.h"

// What striking a block gives besides its score.
enum class BlockBonus { None, Points1000, ExtraLife };

// When the ball's top edge counts as inside a block's height. NeedsSideEdgeInside adds that
// the ball's left edge lies right of the block's left edge, or its right edge left of the
// block's right edge.
enum class TopEdge { Plain, NeedsSideEdgeInside };

// Everything that differs from block to block. The window holds one shape and one latch record
// per row, in this order, which is also the order the tick's block walk visits them.
struct BlockRow {
    const char* name;       // the shape's name
    const char* edgesName;  // the name of its latch record
    float left, top;        // where every level sets it out
    Colour colour;
    BlockBonus bonus;
    // A hit clears every latch, so no later block of the same walk is struck in that tick.
    bool resetAfterHitFromAbove;
    bool resetAfterHitFromBelow;
    TopEdge topEdge;
    bool sideHits;         // the ball also strikes it from the side, in the wall stage
    bool setOutByNewGame;  // a new game sets it out again; otherwise only a new level does
    Colour tolpaColour;    // its colour under each of the two picture cheats
    Colour vumboColour;
    const char* stacksOn;  // the control it lies directly above in the stacking order
};

inline constexpr float kBlockWidth = 97;
inline constexpr float kBlockHeight = 25;

// clang-format off
inline constexpr BlockRow kBlocks[] = {
    // name         latches          left  top  colour    bonus                  reset: above  below  top edge                      side   new game  tolpa     vumbo     stacks on
    {"shpBlock1",  "Block1Edges",   8,    96,  0xC000C0, BlockBonus::None,       false, false, TopEdge::Plain,               false, true,  0x008000, 0x0000FF, "shpBall"},
    {"shpBlock2",  "Block2Edges",   104,  96,  0x00FF00, BlockBonus::Points1000, false, false, TopEdge::Plain,               false, true,  0x008000, 0x0000FF, "shpBlock5"},
    {"shpBlock3",  "Block3Edges",   200,  96,  0xC000C0, BlockBonus::None,       true,  false, TopEdge::NeedsSideEdgeInside, false, true,  0x008000, 0x0000FF, "shpBlock2"},
    {"shpBlock4",  "Block4Edges",   296,  96,  0xC000C0, BlockBonus::None,       true,  false, TopEdge::Plain,               false, true,  0x008000, 0x0000FF, "shpBlock3"},
    {"shpBlock5",  "Block5Edges",   392,  96,  0xC000C0, BlockBonus::None,       false, true,  TopEdge::Plain,               true,  true,  0x008000, 0x0000FF, "lblStart"},
    {"shpBlock6",  "Block6Edges",   8,    32,  0xFFFF00, BlockBonus::None,       true,  true,  TopEdge::Plain,               false, true,  0x008000, 0xFF0000, "lblBonus"},
    {"shpBlock7",  "Block7Edges",   104,  32,  0xFFFF00, BlockBonus::None,       false, false, TopEdge::Plain,               false, true,  0x008000, 0xFF0000, "shpBlock6"},
    {"shpBlock8",  "Block8Edges",   200,  32,  0xFFFF00, BlockBonus::None,       false, false, TopEdge::Plain,               false, true,  0x008000, 0xFF0000, "shpBlock7"},
    {"shpBlock9",  "Block9Edges",   296,  32,  0x00FF00, BlockBonus::ExtraLife,  false, false, TopEdge::Plain,               false, true,  0x008000, 0xFF0000, "shpBlock8"},
    {"shpBlock10", "Block10Edges",  392,  32,  0xFFFF00, BlockBonus::None,       false, false, TopEdge::Plain,               false, true,  0x008000, 0xFF0000, "lblBonus2"},
    {"shpBlock11", "Block11Edges",  56,   64,  0x0000FF, BlockBonus::None,       false, false, TopEdge::Plain,               false, false, 0x008000, 0x0000FF, "shpBlock10"},
    {"shpBlock12", "Block12Edges",  200,  64,  0x0000FF, BlockBonus::None,       false, false, TopEdge::Plain,               false, false, 0xFFFFFF, 0x0000FF, "shpBlock11"},
    {"shpBlock13", "Block13Edges",  344,  64,  0x0000FF, BlockBonus::None,       false, false, TopEdge::Plain,               false, false, 0x008000, 0x0000FF, "shpBlock12"},
};
// clang-format on

inline constexpr std::size_t kBlockCount = std::size(kBlocks);
