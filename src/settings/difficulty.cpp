// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// A difficulty is nothing but the tick period. Choosing one pauses the game.
void KrellixVorn::ChooseDifficulty(MenuItem& chosen, std::uint16_t interval) {
    CheckOnly(chosen);
    tmrBall.Interval = interval;
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuSettingsDifficultyEasy_Click() {
    ChooseDifficulty(mnuSettingsDifficultyEasy, 55);
}

void KrellixVorn::mnuSettingsDifficultyMedium_Click() {
    ChooseDifficulty(mnuSettingsDifficultyMedium, 45);
}

void KrellixVorn::mnuSettingsDifficultyHard_Click() {
    ChooseDifficulty(mnuSettingsDifficultyHard, 25);
}

void KrellixVorn::mnuSettingsDifficultyInsane_Click() {
    ChooseDifficulty(mnuSettingsDifficultyInsane, 15);
}
