/*
 * One ball tick from the start position (144, 192) must leave the ball at (149, 206).
 */
#include <gtest/gtest.h>

#include "support/headless_game.h"

TEST(Smoke, FreeFlightFromTheStartMovesFiveRightAndFourteenDown) {
    HeadlessGame g;
    g.tick();
    EXPECT_EQ(g.game.shpBall.Left, 149);
    EXPECT_EQ(g.game.shpBall.Top, 206);
}
