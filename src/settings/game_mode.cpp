// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"

// The items of a menu whose items are checked one at a time: the difficulties, the ball's and
// the blocker's colours, the game modes and the best scores.
void KrellixVorn::CheckOnly(MenuItem& chosen) {
    for (MenuItem* item : chosen.Parent->Items) {
        item->Checked = item == &chosen;
    }
}

// Each mode change starts a new game, even when the mode was already chosen, and checks the best
// score of its mode.
void KrellixVorn::mnuSettingsGameModeLeisure_Click() {
    ResetGame();
    CheckOnly(menu("mnuFileHighScoreLeisure"));
}

// Progressive sets its own pace, so the difficulties stay greyed for the rest of the run, also
// after going back to Leisure.
void KrellixVorn::mnuSettingsGameModeProgressive_Click() {
    for (MenuItem* item : menu("mnuSettingsDifficulty").Items) {
        item->Enabled = false;
    }
    CheckOnly(menu("mnuFileHighScoreProgressive"));
    ResetGame();
}
