// SPDX-License-Identifier: MIT
#include <algorithm>
#include <iterator>

#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/caption_number.h"

// One tick of the game. Every sum of coordinates is formed in single precision before it is
// compared, exactly as the controls hold them.
void KrellixVorn::tmrBall_Timer() {
    menu("mnuFilePause").Enabled = true;
    MoveBallFirstStep();
    SetEdgeLatches();
    if (blnBallDown) {
        DownwardPass();
    } else {
        UpwardPass();
    }
    WallStage();
    EndOfTick();
}

void KrellixVorn::MoveBallFirstStep() {
    shpBall.Left = blnBallRight ? shpBall.Left + 2 : shpBall.Left - 2;
    shpBall.Top = blnBallDown ? shpBall.Top + 1 : shpBall.Top - 1;
}

void KrellixVorn::DownwardPass() {
    const float ballBottom = shpBall.Top + shpBall.Height;
    const float floor = shpBoundaries.Top + shpBoundaries.Height;
    if (ballBottom > floor) {
        // The floor acts as a wall that costs a life: the ball rises from where it is.
        blnBallDown = false;
        services_.Beep();
        AddToCaption(lblLives2, -1);
        ResetEdgeLatches();
        return;
    }
    if (BlockerEdges.BottomIn && (BlockerEdges.RightIn || BlockerEdges.LeftIn)) {
        blnBallDown = false;
        services_.Beep();
        ResetEdgeLatches();
    }
    BlockWalk(Pass::Downward);
}

void KrellixVorn::UpwardPass() {
    if (shpBall.Top < shpBoundaries.Top) {
        blnBallDown = true;
        ResetEdgeLatches();
        services_.Beep();
        return;
    }
    BlockWalk(Pass::Upward);
}

namespace {
constexpr std::size_t kSideHitCount = std::count_if(std::begin(kBlocks), std::end(kBlocks),
                                                    [](const BlockRow& b) { return b.sideHits; });

// The rows that allow side hits, worked out once.
constexpr auto kSideHitRows = [] {
    std::array<std::size_t, kSideHitCount> rows{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        if (kBlocks[i].sideHits) {
            rows[n++] = i;
        }
    }
    return rows;
}();

// The block struck from the side in this tick, if any: the first of those rows whose latches
// show the ball's leading side edge and its top or bottom edge inside the block.
std::size_t SideHit(const std::array<EdgeLatches, kBlockCount>& edges, bool movingRight) {
    for (const std::size_t i : kSideHitRows) {
        const EdgeLatches& e = edges[i];
        const bool sideIn = movingRight ? e.LeftIn : e.RightIn;
        if (sideIn && (e.TopIn || e.BottomIn)) {
            return i;
        }
    }
    return kBlockCount;
}
}  // namespace

// Side walls, and the only side hits of the game: those on the blocks whose row allows them. A
// side hit keeps this tick's latches for the next one, and scores 100 whatever the block.
void KrellixVorn::WallStage() {
    if (!blnBallRight) {
        if (shpBall.Left < shpBoundaries.Left) {
            blnBallRight = true;
            ResetEdgeLatches();
            services_.Beep();
        } else if (const std::size_t hit = SideHit(rowEdges, false); hit != kBlockCount) {
            blnBallRight = true;
            RemoveBlock(rowShapes[hit]);
            AddToCaption(lblScore2, 100);
            services_.Beep();
        } else {
            shpBall.Left = shpBall.Left - 3;
            ResetEdgeLatches();
        }
        return;
    }
    const float rightmostLeft = shpBoundaries.Left + shpBoundaries.Width - shpBall.Width;
    if (shpBall.Left > rightmostLeft) {
        blnBallRight = false;
        services_.Beep();
        ResetEdgeLatches();
    } else if (const std::size_t hit = SideHit(rowEdges, true); hit != kBlockCount) {
        blnBallRight = false;
        RemoveBlock(rowShapes[hit]);
        AddToCaption(lblScore2, 100);
        services_.Beep();
    } else {
        shpBall.Left = shpBall.Left + 3;
        ResetEdgeLatches();
    }
}
