// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

namespace {

// Sets (never clears) the latches of one block from the ball's position.
void LatchBlock(const Shape& ball, const Shape& block, EdgeLatches& edges, TopEdge topEdge) {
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
        if (topEdge == TopEdge::Plain || ball.Left >= block.Left || ballRight <= blockRight) {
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

    for (std::size_t i = 0; i < kBlockCount; ++i) {
        LatchBlock(shpBall, rowShapes[i], rowEdges[i], kBlocks[i].topEdge);
    }
}

// BlockerEdges.TopIn is never set, so it is left alone here too.
void KrellixVorn::ResetEdgeLatches() {
    rowEdges.fill(EdgeLatches{});
    BlockerEdges.BottomIn = false;
    BlockerEdges.RightIn = false;
    BlockerEdges.LeftIn = false;
}
