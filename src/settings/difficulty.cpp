// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// A difficulty is nothing but the tick period, the value of its row in the menu table. Choosing
// one pauses the game.
void KrellixVorn::ChooseDifficulty(std::uint32_t interval) {
    tmrBall.Interval = static_cast<std::uint16_t>(interval);
    tmrBall.Enabled = false;
}
