// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

namespace {

enum class TopRule { Plain, NeedsSideEdgeInside };

// Sets (never clears) the latches of one block from the ball's position.
void LatchBlock(const Shape& ball, const Shape& block, EdgeLatches& edges,
                TopRule topRule = TopRule::Plain) {
    const float ballBottom = ball.Top + ball.Height;
    const float ballRight = ball.Left + ball.Width;
    const float blockBottom = block.Top + block.Height;
    const float blockRight = block.Left + block.Width;
    if (block.Top <= ballBottom && ballBottom <= blockBottom) {
        edges.BottomIn = true;
    }
    if (ball.Left <= blockRight && block.Left <= ball.Left) {
        edges.LeftIn = true;
    }
    if (block.Left <= ballRight && ballRight <= blockRight) {
        edges.RightIn = true;
    }
    if (ball.Top <= blockBottom && block.Top <= ball.Top) {
        if (topRule == TopRule::Plain || ball.Left >= block.Left || ballRight <= blockRight) {
            edges.TopIn = true;
        }
    }
}

}  // namespace

void KrellixVorn::SetEdgeLatches() {
    // The blocker has no lower bound: a ball anywhere below its top counts as reaching it.
    if (shpBlocker.Top <= shpBall.Top + shpBall.Height) {
        BlockerEdges.BottomIn = true;
    }
    if (shpBall.Left <= shpBlocker.Left + shpBlocker.Width && shpBlocker.Left <= shpBall.Left) {
        BlockerEdges.LeftIn = true;
    }
    const float ballRight = shpBall.Left + shpBall.Width;
    if (shpBlocker.Left <= ballRight && ballRight <= shpBlocker.Left + shpBlocker.Width) {
        BlockerEdges.RightIn = true;
    }

    LatchBlock(shpBall, shpBlock5, Block5Edges);
    LatchBlock(shpBall, shpBlock1, Block1Edges);
    LatchBlock(shpBall, shpBlock2, Block2Edges);
    LatchBlock(shpBall, shpBlock3, Block3Edges, TopRule::NeedsSideEdgeInside);
    LatchBlock(shpBall, shpBlock4, Block4Edges);
    LatchBlock(shpBall, shpBlock6, Block6Edges);
    LatchBlock(shpBall, shpBlock7, Block7Edges);
    LatchBlock(shpBall, shpBlock8, Block8Edges);
    LatchBlock(shpBall, shpBlock9, Block9Edges);
    LatchBlock(shpBall, shpBlock10, Block10Edges);
    LatchBlock(shpBall, shpBlock11, Block11Edges);
    LatchBlock(shpBall, shpBlock12, Block12Edges);
    LatchBlock(shpBall, shpBlock13, Block13Edges);
}

// BlockerEdges.TopIn is never set, so it is left alone here too.
void KrellixVorn::ResetEdgeLatches() {
    for (EdgeLatches* edges : {&Block1Edges, &Block2Edges, &Block3Edges, &Block4Edges, &Block5Edges,
                               &Block6Edges, &Block7Edges, &Block8Edges, &Block9Edges,
                               &Block10Edges, &Block11Edges, &Block12Edges, &Block13Edges}) {
        *edges = EdgeLatches{};
    }
    BlockerEdges.BottomIn = false;
    BlockerEdges.RightIn = false;
    BlockerEdges.LeftIn = false;
}
