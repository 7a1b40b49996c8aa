// SPDX-License-Identifier: MIT
#include <algorithm>

#include "playfield/krellix_vorn.h"
#include "runtime/caption_number.h"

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
    return std::none_of(rowShapes.begin(), rowShapes.end(),
                        [](const Shape& b) { return b.Visible; });
}

// Every block in its place, the ones a new game leaves alone included.
void KrellixVorn::SetOutNextLevel() {
    PlaceBall();
    PlaceOuterRows();
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        if (!kBlocks[i].setOutByNewGame) {
            PlaceBlock(i);
        }
    }
    PlaceBlocker();
    AddToCaption(lblLevel2, 1);
    lblBonus.Visible = false;
    lblBonus2.Visible = false;
}
