// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// Visits the blocks in the table's order. A block not struck moves the ball one more pixel in the
// pass's direction, even after a hit or bounce has already turned the ball in this tick: the new
// direction shows from the next tick on.
void KrellixVorn::BlockWalk(Pass pass) {
    const bool fromAbove = pass == Pass::Downward;
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        const BlockRow& row = kBlocks[i];
        const EdgeLatches& edges = rowEdges[i];
        const bool verticalEdgeIn = fromAbove ? edges.BottomIn : edges.TopIn;
        if (!(verticalEdgeIn && (edges.RightIn || edges.LeftIn))) {
            shpBall.Top = fromAbove ? shpBall.Top + 1 : shpBall.Top - 1;
            continue;
        }
        blnBallDown = !fromAbove;
        StrikeBlock(row, rowShapes[i]);
        if (fromAbove ? row.resetAfterHitFromAbove : row.resetAfterHitFromBelow) {
            ResetEdgeLatches();
        }
    }
}

// The block goes and scores, with its bonus; the bonus message shows before the beep, the extra
// life after it.
void KrellixVorn::StrikeBlock(const BlockRow& row, Shape& block) {
    RemoveBlock(block);
    AddToCaption(lblScore2, row.bonus == BlockBonus::Points1000 ? 1000 : 100);
    if (row.bonus == BlockBonus::Points1000) {
        lblBonus.Visible = true;
    }
    services_.Beep();
    if (row.bonus == BlockBonus::ExtraLife) {
        lblBonus2.Visible = true;
        AddToCaption(lblLives2, 1);
    }
}

// A struck block is parked right of the playfield, where the ball can never reach its sides.
void KrellixVorn::RemoveBlock(Shape& block) {
    block.Left = 570;
    block.Visible = false;
}
