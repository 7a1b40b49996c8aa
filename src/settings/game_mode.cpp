// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// Each mode change starts a new game, even when the mode was already chosen.
void KrellixVorn::mnuSettingsGameModeLeisure_Click() {
    ResetGame();
    mnuSettingsGameModeLeisure.Checked = true;
    mnuSettingsGameModeProgressive.Checked = false;
    mnuFileHighScoreLeisure.Checked = true;
    mnuFileHighScoreProgressive.Checked = false;
}

// Progressive sets its own pace, so the difficulties stay greyed for the rest of the run, also
// after going back to Leisure.
void KrellixVorn::mnuSettingsGameModeProgressive_Click() {
    mnuSettingsGameModeLeisure.Checked = false;
    mnuSettingsGameModeProgressive.Checked = true;
    for (MenuItem* item : {&mnuSettingsDifficultyEasy, &mnuSettingsDifficultyMedium,
                           &mnuSettingsDifficultyHard, &mnuSettingsDifficultyInsane}) {
        item->Enabled = false;
    }
    mnuFileHighScoreLeisure.Checked = false;
    mnuFileHighScoreProgressive.Checked = true;
    ResetGame();
}
