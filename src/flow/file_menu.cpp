// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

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

void KrellixVorn::mnuFileExit_Click() {
    services_.End();
}

void KrellixVorn::mnuFileNewGame_Click() {
    ResetGame();
}
