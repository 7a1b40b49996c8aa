// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/caption_number.h"

// Lives are tested before the level, so the tick that takes the last life asks the question
// before any level step runs. The ball timer is not stopped first: the runtime lets no other
// handler run while the box is open.
void KrellixVorn::EndOfTick() {
    if (CaptionToNumber(lblLives2.Caption) == 0 && !AskGameOver()) {
        return;
    }
    if (menu("mnuSettingsGameModeProgressive").Checked) {
        AdvanceLevelProgressive();
    } else if (menu("mnuSettingsGameModeLeisure").Checked) {
        AdvanceLevelLeisure();
    }
}

bool KrellixVorn::AskGameOver() {
    intReply = static_cast<std::int16_t>(
        services_.MsgBox("Game Over! Click Yes to start a new game, or No to exit game.",
                         MsgBoxButtons::YesNo, "GameOver!"));
    if (intReply == vbNo) {
        services_.MsgBox(AboutText(), MsgBoxButtons::OkOnly, identity::kNameJoined);
        services_.End();
        return false;
    }
    if (intReply == vbYes) {
        ResetGame();
    }
    return true;
}
