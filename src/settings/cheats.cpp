// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

using namespace RgbColour;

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
            block->FillColor = DarkGreen;
        }
        shpBlock12.FillColor = White;
        shpBlock13.FillColor = DarkGreen;
        shpBlocker.FillColor = White;
        shpBall.FillColor = Black;
        lblStart.BackColor = DarkGreen;
        lblBonus.BackColor = DarkGreen;
        lblStart.ForeColor = White;
        lblBonus.ForeColor = White;
        lblBonus2.ForeColor = White;
        lblBonus2.BackColor = DarkGreen;
    }
    if (txtCheats.Text == "vumbo") {
        imgSuperman.Visible = true;
        shpBoundaries.FillStyle = FillStyles::Transparent;
        for (Shape* block : {&shpBlock1, &shpBlock2, &shpBlock3, &shpBlock4, &shpBlock5}) {
            block->FillColor = Red;
        }
        for (Shape* block : {&shpBlock6, &shpBlock7, &shpBlock8, &shpBlock9, &shpBlock10}) {
            block->FillColor = Blue;
        }
        for (Shape* block : {&shpBlock11, &shpBlock12, &shpBlock13}) {
            block->FillColor = Red;
        }
        shpBlocker.FillColor = Yellow;
        shpBall.FillColor = Red;
        lblStart.BackColor = Blue;
        lblBonus.BackColor = Blue;
        lblStart.ForeColor = White;
        lblBonus.ForeColor = White;
        lblBonus2.ForeColor = White;
        lblBonus2.BackColor = Red;
    }
    if (txtCheats.Text == "zirkle") {
        tmrStrobe.Enabled = true;
        lblStart.BackColor = Red;
        lblBonus.BackColor = Red;
        lblStart.ForeColor = White;
        lblBonus.ForeColor = White;
        lblBonus2.BackColor = Red;
        lblBonus2.ForeColor = White;
    }
}
