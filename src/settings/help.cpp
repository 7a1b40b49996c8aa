// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// The instructions as the game has always shown them, numbering and spelling included.
void KrellixVorn::mnuHelpInstructions_Click() {
    // Items are separated by carriage return and line feed pairs, with none after the last item,
    // so the box breaks the text into one line per item.
    const std::string instructions =
        "1. Move blocker with Left and Right arrow keys.\r\n"
        "2. Prevent the ball from passing blocker, while trying to destroy blocks.\r\n"
        "3. Earn points by destroying blocks and gain levels by clearing game field, but "
        "watchout, you only have 3 lives!\r\n"
        "5. Break green coloured blocks to recieve bonuses!\r\n"
        "6. To enter cheats, click Settings > Cheats, then type cheat code in box. To activate "
        "the cheats after typing them, click Settings > Cheats.\r\n"
        "7. For best use, make all changes to settings prior to beginning game.\r\n"
        "8. Select either Leisure game mode (Settings > Game Mode) and play at your own pace or "
        "Progrsseive (Settings > Game Mode) for increasing level difficulty.";
    // The box offers only an OK button under the title Instructions; stopping the ball timer
    // afterwards leaves the game paused once it closes.
    services_.MsgBox(instructions, MsgBoxButtons::OkOnly, "Instructions");
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuHelpAbout_Click() {
    // No title is passed, so the box takes its default one; AboutText is the same text shown
    // before the program ends on a No answer after Game Over.
    services_.MsgBox(AboutText(), MsgBoxButtons::OkOnly, std::nullopt);
    tmrBall.Enabled = false;
}
