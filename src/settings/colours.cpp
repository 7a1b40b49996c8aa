// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

namespace {
constexpr Colour kLightGrey = 0xC0C0C0;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
}  // namespace

// Every colour item pauses the game after writing its colour.

void KrellixVorn::mnuSettingsColourBallOriginal_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = true;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = kLightGrey;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallBlue_Click() {
    mnuSettingsColourBallBlue.Checked = true;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = kBlue;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallRed_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = false;
    mnuSettingsColourBallRed.Checked = true;
    shpBall.FillColor = kRed;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBallGreen_Click() {
    mnuSettingsColourBallBlue.Checked = false;
    mnuSettingsColourBallOriginal.Checked = false;
    mnuSettingsColourBallGreen.Checked = true;
    mnuSettingsColourBallRed.Checked = false;
    shpBall.FillColor = kGreen;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColoursBlockerOriginal_Click() {
    mnuSettingsColourBlockerBlue.Checked = false;
    mnuSettingsColoursBlockerOriginal.Checked = true;
    shpBlocker.FillColor = kRed;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBlockerBlue_Click() {
    mnuSettingsColourBlockerBlue.Checked = true;
    mnuSettingsColoursBlockerOriginal.Checked = false;
    shpBlocker.FillColor = kBlue;
    tmrBall.Enabled = false;
}

// Only the playfield: the prompt keeps the colours Black (or a cheat) gave it.
void KrellixVorn::mnuSettingsColourBackgroundOriginal_Click() {
    shpBoundaries.FillColor = SystemColour::ButtonFace;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsColourBackgroundBlack_Click() {
    shpBoundaries.FillColor = kBlack;
    lblStart.BackColor = kBlack;
    lblStart.ForeColor = kWhite;
    tmrBall.Enabled = false;
}

// Flashes the playfield between button face and red. Any other playfield colour holds the
// flashing without stopping the timer.
void KrellixVorn::tmrStrobe_Timer() {
    if (shpBoundaries.FillColor == SystemColour::ButtonFace) {
        shpBoundaries.FillColor = kRed;
    } else if (shpBoundaries.FillColor == kRed) {
        shpBoundaries.FillColor = SystemColour::ButtonFace;
    }
}
