// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// Back to the start of a first level, waiting at the prompt. Only the blocks whose row says so
// are placed again: a middle-row block struck in an earlier game stays hidden until the next
// level.
void KrellixVorn::ResetGame() {
    lblLives2.Caption = "3";
    lblScore2.Caption = "0";
    lblLevel2.Caption = "1";
    tmrBall.Enabled = false;
    tmrStart.Enabled = true;
    lblStart.Visible = true;
    PlaceBall();
    PlaceOuterRows();
    tmrStrobe.Enabled = false;
    txtCheats.Text = "Enter Cheat";
    shpBoundaries.FillColor = SystemColour::ButtonFace;
    txtCheats.Visible = false;
    lblBonus2.Visible = false;
    lblBonus.Visible = false;
    tmrBall.Interval = kStartTick;  // whatever difficulty is checked
    PlaceBlocker();
}

// The ball at its start, about to move down and to the right.
void KrellixVorn::PlaceBall() {
    shpBall.Height = kBallStart.height;
    shpBall.Top = kBallStart.top;
    shpBall.Width = kBallStart.width;
    shpBall.Left = kBallStart.left;
    blnBallDown = true;
    blnBallRight = true;
}

// The blocks a new game sets out: the bottom and top rows.
void KrellixVorn::PlaceOuterRows() {
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        if (kBlocks[i].setOutByNewGame) {
            PlaceBlock(i);
        }
    }
}

void KrellixVorn::PlaceBlock(std::size_t index) {
    Shape& block = rowShapes[index];
    block.Left = kBlocks[index].left;
    block.Top = kBlocks[index].top;
    block.Width = kBlockWidth;
    block.Visible = true;
}

void KrellixVorn::PlaceBlocker() {
    shpBlocker.Left = kBlockerStart.left;
    shpBlocker.Top = kBlockerStart.top;
    shpBlocker.Width = kBlockerStart.width;
}
