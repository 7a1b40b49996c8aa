// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "runtime/caption_number.h"

// One tick of the game. Every sum of coordinates is formed in single precision before it is
// compared, exactly as the controls hold them.
void KrellixVorn::tmrBall_Timer() {
    mnuFilePause.Enabled = true;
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

// Side walls, and the only side hits of the game: those on shpBlock5. A side hit keeps this
// tick's latches for the next one.
void KrellixVorn::WallStage() {
    if (!blnBallRight) {
        if (shpBall.Left < shpBoundaries.Left) {
            blnBallRight = true;
            ResetEdgeLatches();
            services_.Beep();
        } else if (Block5Edges.RightIn && (Block5Edges.TopIn || Block5Edges.BottomIn)) {
            blnBallRight = true;
            RemoveBlock(shpBlock5);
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
    } else if (Block5Edges.LeftIn && (Block5Edges.TopIn || Block5Edges.BottomIn)) {
        blnBallRight = false;
        RemoveBlock(shpBlock5);
        AddToCaption(lblScore2, 100);
        services_.Beep();
    } else {
        shpBall.Left = shpBall.Left + 3;
        ResetEdgeLatches();
    }
}
