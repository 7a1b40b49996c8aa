// SPDX-License-Identifier: MIT
#include <algorithm>

#include "playfield/krellix_vorn.h"
#include "runtime/caption_number.h"

namespace {
bool AllHidden(std::initializer_list<const Shape*> blocks) {
    return std::none_of(blocks.begin(), blocks.end(), [](const Shape* b) { return b->Visible; });
}
}  // namespace

// Called at the end of every tick; does nothing until the last block is gone. Then the same
// layout is set out again one level higher, and the game waits at the prompt.
void KrellixVorn::AdvanceLevelLeisure() {
    if (!LevelCleared()) {
        return;
    }
    SetOutNextLevel();
    tmrBall.Enabled = false;
    lblStart.Visible = true;
    tmrStart.Enabled = true;
}

// As in Leisure, and every level ticks 3 ms faster; once the period is down to 1 ms or less
// the game is over.
void KrellixVorn::AdvanceLevelProgressive() {
    if (!LevelCleared()) {
        return;
    }
    SetOutNextLevel();
    // The period only ever comes down from 45 in steps of 3; clamp rather than wrap should a
    // smaller one ever get here.
    tmrBall.Interval = static_cast<std::uint16_t>(std::max(0, tmrBall.Interval - 3));
    tmrBall.Enabled = false;
    lblStart.Visible = true;
    tmrStart.Enabled = true;
    if (tmrBall.Interval <= 1) {
        AskGameOver();
    }
}

bool KrellixVorn::LevelCleared() const {
    return AllHidden({&shpBlock1, &shpBlock2, &shpBlock3, &shpBlock4, &shpBlock5, &shpBlock6,
                      &shpBlock7, &shpBlock8, &shpBlock9, &shpBlock10, &shpBlock11, &shpBlock12,
                      &shpBlock13});
}

void KrellixVorn::SetOutNextLevel() {
    PlaceBall();
    PlaceOuterRows();
    PlaceBlock(shpBlock11, 56, 64);
    PlaceBlock(shpBlock12, 200, 64);
    PlaceBlock(shpBlock13, 344, 64);
    PlaceBlocker();
    AddToCaption(lblLevel2, 1);
    lblBonus.Visible = false;
    lblBonus2.Visible = false;
}
