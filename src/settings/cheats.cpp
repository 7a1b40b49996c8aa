// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

namespace {
constexpr Colour kDarkGreen = 0x008000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kYellow = 0x00FFFF;
}  // namespace

void KrellixVorn::mnuSettingsCheats_Click() {
    txtCheats.Visible = !txtCheats.Visible;
    tmrBall.Enabled = false;
}

void KrellixVorn::txtCheats_Click() {
    txtCheats.Text = "";
}

// A code takes hold on the keystroke that makes the whole text equal to it, exactly and
// case-sensitively; the cheats only ever change the game's look.
void KrellixVorn::txtCheats_Change() {
    if (txtCheats.Text == "tolpa") {
        imgGreen.Visible = true;
        shpBoundaries.FillStyle = FillStyles::Transparent;
        for (Shape* block : {&shpBlock1, &shpBlock2, &shpBlock3, &shpBlock4, &shpBlock5, &shpBlock6,
                             &shpBlock7, &shpBlock8, &shpBlock9, &shpBlock10, &shpBlock11}) {
            block->FillColor = kDarkGreen;
        }
        shpBlock12.FillColor = kWhite;
        shpBlock13.FillColor = kDarkGreen;
        shpBlocker.FillColor = kWhite;
        shpBall.FillColor = kBlack;
        lblStart.BackColor = kDarkGreen;
        lblBonus.BackColor = kDarkGreen;
        lblStart.ForeColor = kWhite;
        lblBonus.ForeColor = kWhite;
        lblBonus2.ForeColor = kWhite;
        lblBonus2.BackColor = kDarkGreen;
    }
    if (txtCheats.Text == "vumbo") {
        imgSuperman.Visible = true;
        shpBoundaries.FillStyle = FillStyles::Transparent;
        for (Shape* block : {&shpBlock1, &shpBlock2, &shpBlock3, &shpBlock4, &shpBlock5}) {
            block->FillColor = kRed;
        }
        for (Shape* block : {&shpBlock6, &shpBlock7, &shpBlock8, &shpBlock9, &shpBlock10}) {
            block->FillColor = kBlue;
        }
        for (Shape* block : {&shpBlock11, &shpBlock12, &shpBlock13}) {
            block->FillColor = kRed;
        }
        shpBlocker.FillColor = kYellow;
        shpBall.FillColor = kRed;
        lblStart.BackColor = kBlue;
        lblBonus.BackColor = kBlue;
        lblStart.ForeColor = kWhite;
        lblBonus.ForeColor = kWhite;
        lblBonus2.ForeColor = kWhite;
        lblBonus2.BackColor = kRed;
    }
    if (txtCheats.Text == "zirkle") {
        tmrStrobe.Enabled = true;
        lblStart.BackColor = kRed;
        lblBonus.BackColor = kRed;
        lblStart.ForeColor = kWhite;
        lblBonus.ForeColor = kWhite;
        lblBonus2.BackColor = kRed;
        lblBonus2.ForeColor = kWhite;
    }
}
