// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

namespace {

enum class Bonus { None, Points1000, ExtraLife };

// What striking each block does. The reset columns differ from block to block and from pass to
// pass; a reset stops every later block of the same walk from being struck in that tick.
struct BlockRule {
    Shape KrellixVorn::*block;
    EdgeLatches KrellixVorn::*edges;
    Bonus bonus;
    bool resetAfterHitFromAbove;
    bool resetAfterHitFromBelow;
};

constexpr BlockRule kWalk[] = {
    {&KrellixVorn::shpBlock1, &KrellixVorn::Block1Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock2, &KrellixVorn::Block2Edges, Bonus::Points1000, false, false},
    {&KrellixVorn::shpBlock3, &KrellixVorn::Block3Edges, Bonus::None, true, false},
    {&KrellixVorn::shpBlock4, &KrellixVorn::Block4Edges, Bonus::None, true, false},
    {&KrellixVorn::shpBlock5, &KrellixVorn::Block5Edges, Bonus::None, false, true},
    {&KrellixVorn::shpBlock6, &KrellixVorn::Block6Edges, Bonus::None, true, true},
    {&KrellixVorn::shpBlock7, &KrellixVorn::Block7Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock8, &KrellixVorn::Block8Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock9, &KrellixVorn::Block9Edges, Bonus::ExtraLife, false, false},
    {&KrellixVorn::shpBlock10, &KrellixVorn::Block10Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock11, &KrellixVorn::Block11Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock12, &KrellixVorn::Block12Edges, Bonus::None, false, false},
    {&KrellixVorn::shpBlock13, &KrellixVorn::Block13Edges, Bonus::None, false, false},
};

}  // namespace

// Visits the blocks 1 to 13. A block not struck moves the ball one more pixel in the pass's
// direction, even after a hit or bounce has already turned the ball in this tick: the new
// direction shows from the next tick on.
void KrellixVorn::BlockWalk(Pass pass) {
    const bool fromAbove = pass == Pass::Downward;
    for (const BlockRule& rule : kWalk) {
        const EdgeLatches& edges = this->*rule.edges;
        const bool verticalEdgeIn = fromAbove ? edges.BottomIn : edges.TopIn;
        if (!(verticalEdgeIn && (edges.RightIn || edges.LeftIn))) {
            shpBall.Top = fromAbove ? shpBall.Top + 1 : shpBall.Top - 1;
            continue;
        }
        blnBallDown = !fromAbove;
        RemoveBlock(this->*rule.block);
        AddToCaption(lblScore2, rule.bonus == Bonus::Points1000 ? 1000 : 100);
        if (rule.bonus == Bonus::Points1000) {
            lblBonus.Visible = true;
        }
        services_.Beep();
        if (rule.bonus == Bonus::ExtraLife) {
            lblBonus2.Visible = true;
            AddToCaption(lblLives2, 1);
        }
        if (fromAbove ? rule.resetAfterHitFromAbove : rule.resetAfterHitFromBelow) {
            ResetEdgeLatches();
        }
    }
}

// A struck block is parked right of the playfield, where the ball can never reach its sides.
void KrellixVorn::RemoveBlock(Shape& block) {
    block.Left = 570;
    block.Visible = false;
}
