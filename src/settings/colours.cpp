// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

using namespace RgbColour;

// Every colour item pauses the game after writing its colour, the value of its row in the menu
// table. The ball's and the blocker's items are checked one at a time; the background's keep the
// marks they start with.
void KrellixVorn::ChooseBallColour(Colour colour) {
    shpBall.FillColor = colour;
    tmrBall.Enabled = false;
}

void KrellixVorn::ChooseBlockerColour(Colour colour) {
    shpBlocker.FillColor = colour;
    tmrBall.Enabled = false;
}

// Only the playfield: the prompt keeps the colours Black (or a cheat) gave it.
void KrellixVorn::mnuSettingsColourBackgroundOriginal_Click() {
    shpBoundaries.FillColor = SystemColour::ButtonFace;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBackgroundBlack_Click() {
    shpBoundaries.FillColor = Black;
    lblStart.BackColor = Black;
    lblStart.ForeColor = White;
    tmrBall.Enabled = false;
}

// Flashes the playfield between button face and red. Any other playfield colour holds the
// flashing without stopping the timer.
void KrellixVorn::tmrStrobe_Timer() {
    if (shpBoundaries.FillColor == SystemColour::ButtonFace) {
        shpBoundaries.FillColor = Red;
    } else if (shpBoundaries.FillColor == Red) {
        shpBoundaries.FillColor = SystemColour::ButtonFace;
    }
}
