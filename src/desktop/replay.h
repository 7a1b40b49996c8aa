// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "desktop/desktop_game.h"

// A recorded game, read and checked whole before any window opens.
struct Replay {
    std::vector<std::string> lines;
    int status = 0;     // 0, or the exit status for a record that cannot be shown
    std::string error;  // then one line saying why, the driver's own for a bad line
};
Replay ReadReplay(const std::string& path);

// Shows `replay` in `window` at its own pace, from the next turn of the event loop. The player's
// keys, clicks and focus do not reach the game; Escape ends the replay. The window stays on the
// last frame when the record is over, until it is closed.
void ShowReplay(DesktopGame& window, Replay replay);
