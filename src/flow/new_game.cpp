// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// Back to the start of a first level, waiting at the prompt. Only blocks 1 to 10 are placed
// again: a middle-row block struck in an earlier game stays hidden until the next level.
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
    tmrBall.Interval = 45;  // whatever difficulty is checked
    PlaceBlocker();
}

// The ball at its start, about to move down and to the right.
void KrellixVorn::PlaceBall() {
    shpBall.Height = 25;
    shpBall.Top = 192;
    shpBall.Width = 33;
    shpBall.Left = 144;
    blnBallDown = true;
    blnBallRight = true;
}

// The bottom and top rows, blocks 1 to 10, in the order the game has always placed them.
void KrellixVorn::PlaceOuterRows() {
    PlaceBlock(shpBlock1, 8, 96);
    PlaceBlock(shpBlock2, 104, 96);
    PlaceBlock(shpBlock4, 296, 96);
    PlaceBlock(shpBlock3, 200, 96);
    PlaceBlock(shpBlock5, 392, 96);
    PlaceBlock(shpBlock6, 8, 32);
    PlaceBlock(shpBlock7, 104, 32);
    PlaceBlock(shpBlock8, 200, 32);
    PlaceBlock(shpBlock9, 296, 32);
    PlaceBlock(shpBlock10, 392, 32);
}

void KrellixVorn::PlaceBlock(Shape& block, float left, float top) {
    block.Left = left;
    block.Top = top;
    block.Width = 97;
    block.Visible = true;
}

void KrellixVorn::PlaceBlocker() {
    shpBlocker.Left = 192;
    shpBlocker.Top = 368;
    shpBlocker.Width = 89;
}
