// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

using namespace RgbColour;

// Every colour item pauses the game after writing its colour.

void KrellixVorn::mnuSettingsColourBallOriginal_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = true;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = LightGrey;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallBlue_Click() {
    mnuSettingsColourBallBlue.Checked = true;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = Blue;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallRed_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = true;
    shpBall.FillColor = Red;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallGreen_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = true;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = Green;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColoursBlockerOriginal_Click() {
    mnuSettingsColourBlockerBlue.Checked = false;
    mnuSettingsColoursBlockerOriginal.Checked = true;
    shpBlocker.FillColor = Red;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBlockerBlue_Click() {
    mnuSettingsColourBlockerBlue.Checked = true;
    mnuSettingsColoursBlockerOriginal.Checked = false;
    shpBlocker.FillColor = Blue;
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
