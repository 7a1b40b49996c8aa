// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

using namespace RgbColour;

// Every colour item pauses the game after writing its colour. The ball's and the blocker's
// items are checked one at a time; the background's keep the marks they start with.
void KrellixVorn::ChooseColour(MenuItem& chosen, Colour& target, Colour colour) {
    CheckOnly(chosen);
    target = colour;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallOriginal_Click() {
    ChooseColour(mnuSettingsColourBallOriginal, shpBall.FillColor, LightGrey);
}

void KrellixVorn::mnuSettingsColourBallBlue_Click() {
    ChooseColour(mnuSettingsColourBallBlue, shpBall.FillColor, Blue);
}

void KrellixVorn::mnuSettingsColourBallRed_Click() {
    ChooseColour(mnuSettingsColourBallRed, shpBall.FillColor, Red);
}

void KrellixVorn::mnuSettingsColourBallGreen_Click() {
    ChooseColour(mnuSettingsColourBallGreen, shpBall.FillColor, Green);
}

void KrellixVorn::mnuSettingsColoursBlockerOriginal_Click() {
    ChooseColour(mnuSettingsColoursBlockerOriginal, shpBlocker.FillColor, Red);
}

void KrellixVorn::mnuSettingsColourBlockerBlue_Click() {
    ChooseColour(mnuSettingsColourBlockerBlue, shpBlocker.FillColor, Blue);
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
