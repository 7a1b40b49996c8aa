// SPDX-License-Identifier: MIT
#include "follow_ball.h"

#include <algorithm>

#include "playfield/krellix_vorn.h"
#include "runtime/caption_number.h"

void FollowTheBall(KrellixVorn& game) {
    // The blocker is centred under the ball, with its left edge kept within 8..400 when the ball
    // nears a side.
    const float centre = game.shpBall.Left + game.shpBall.Width / 2;
    game.shpBlocker.Left = std::clamp(centre - game.shpBlocker.Width / 2, 8.0f, 400.0f);
    // Lives below 3 are set back to 3 on each call, so they never run out.
    if (CaptionToNumber(game.lblLives2.Caption) < 3) {
        game.lblLives2.Caption = NumberToCaption(3);
    }
}
