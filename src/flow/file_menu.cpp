// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"

// Pause and Resume both flip the ball timer; they differ only in which item they enable after.
void KrellixVorn::mnuFilePause_Click() {
    tmrBall.Enabled = !tmrBall.Enabled;
    menu("mnuFileResume").Enabled = true;
    menu("mnuFilePause").Enabled = false;
}

void KrellixVorn::mnuFileResume_Click() {
    tmrBall.Enabled = !tmrBall.Enabled;
    menu("mnuFilePause").Enabled = true;
    menu("mnuFileResume").Enabled = false;
}

// A player who looks away finds the ball where they left it. A game that is not in play (at the
// prompt, already paused) stays as it is.
void KrellixVorn::Form_Deactivate() {
    if (tmrBall.Enabled) {
        mnuFilePause_Click();
    }
}

void KrellixVorn::mnuFileExit_Click() {
    services_.End();
}

void KrellixVorn::mnuFileNewGame_Click() {
    ResetGame();
}
