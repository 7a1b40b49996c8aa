// SPDX-License-Identifier: MIT
#include <set>

#include <gtest/gtest.h>

#include "support/headless_game.h"

// Rows of blocks (97 by 25, neighbours sharing a pixel column):
//   top    (y 32..57):  6 at x 8..105, 7 at 104..201, 8 at 200..297, 9 at 296..393, 10 at 392..489
//   middle (y 64..89):  11 at 56..153, 12 at 200..297, 13 at 344..441
//   bottom (y 96..121): 1 at 8..105, 2 at 104..201, 3 at 200..297, 4 at 296..393, 5 at 392..489
// Ball positions are before the tick's first step (2 sideways, 1 vertically).

namespace {

// A ball's top-left corner in playfield pixels and its heading, compared exactly with the game's
// float position after a tick.
struct Ball {
    float left, top;
    bool down, right;
};

// What one tick must leave: the score and lives captions, the beeps counted in that game, where
// the ball ends and heads, and which message shows; lives, bonus and extra life default to a plain
// single hit.
struct Outcome {
    const char* score;
    long beeps;
    Ball ball;
    const char* lives = "3";
    bool bonus = false;
    bool extraLife = false;
};

// struck lists block numbers from 1 to 13 that must be hidden and parked after the tick; every
// other block must still be visible.
struct Case {
    const char* name;
    Ball ball;
    std::set<int> struck;  // blocks removed in the tick
    Outcome after;
};

}  // namespace

// Each case that strikes block 2 scores 1100 and shows the bonus message, while any other pair
// scores 200, so the extra 1000 goes with block 2; block 9 alone adds a life.
TEST(BlockWalk, StruckBlocksScoreTurnTheBallAndResetAsTheirRowSays) {
    const Case cases[] = {
        {"straddling 1 and 2 from above: both",
         {78, 79, true, true},
         {1, 2},
         {"1100", 2, {83, 91, false, true}, "3", true}},
        {"straddling 2 and 3 from above: both",
         {174, 79, true, true},
         {2, 3},
         {"1100", 2, {179, 91, false, true}, "3", true}},
        {"straddling 3 and 4 from above: the reset after 3 spares 4",
         {278, 79, true, true},
         {3},
         {"100", 1, {283, 92, false, true}}},
        {"straddling 3 and 4 from below: both",
         {278, 111, false, true},
         {3, 4},
         {"200", 2, {283, 99, true, true}}},
        {"straddling 4 and 5 from above: the reset spares 5, also at the wall",
         {378, 79, true, true},
         {4},
         {"100", 1, {383, 92, false, true}}},
        {"straddling 4 and 5 from below: both",
         {378, 111, false, true},
         {4, 5},
         {"200", 2, {383, 99, true, true}}},
        {"straddling 6 and 7 from above: the reset spares 7",
         {78, 19, true, true},
         {6},
         {"100", 1, {83, 32, false, true}}},
        {"straddling 6 and 7 from below: the reset spares 7",
         {78, 51, false, true},
         {6},
         {"100", 1, {83, 38, true, true}}},
        {"straddling 7 and 8 from above: both",
         {178, 19, true, true},
         {7, 8},
         {"200", 2, {183, 31, false, true}}},
        {"9 from above: an extra life",
         {298, 19, true, true},
         {9},
         {"100", 1, {303, 32, false, true}, "4", false, true}},
        {"9 from below: an extra life",
         {298, 51, false, true},
         {9},
         {"100", 1, {303, 38, true, true}, "4", false, true}},
        {"12 from above, moving left",
         {232, 39, true, false},
         {12},
         {"100", 1, {227, 52, false, false}}},
        {"5 from above, then from the side: scored twice",
         {398, 79, true, true},
         {5},
         {"200", 2, {400, 92, false, false}}},
        {"5 from below resets: no side hit",
         {398, 111, false, true},
         {5},
         {"100", 1, {403, 98, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game per case, so score, lives and the beep count start at 0, 3 and none.
        HeadlessGame g;
        g.placeBall(c.ball.left, c.ball.top, c.ball.down, c.ball.right);
        g.tick();
        const auto blocks = Blocks(g.game);
        // Blocks are numbered from 1 as shpBlock names them, so block n is blocks[n - 1].
        for (int n = 1; n <= static_cast<int>(blocks.size()); ++n) {
            SCOPED_TRACE("shpBlock" + std::to_string(n));
            const bool struck = c.struck.count(n) > 0;
            EXPECT_EQ(blocks[n - 1]->Visible, !struck);
            if (struck) {
                // A struck block is parked at Left 570, right of the 8..489 span the rows cover,
                // rather than removed.
                EXPECT_EQ(blocks[n - 1]->Left, 570);
            }
        }
        const Outcome& after = c.after;
        EXPECT_EQ(g.game.lblScore2.Caption, after.score);
        EXPECT_EQ(g.game.lblLives2.Caption, after.lives);
        EXPECT_EQ(g.beeps(), after.beeps);
        EXPECT_EQ(g.game.shpBall.Left, after.ball.left);
        EXPECT_EQ(g.game.shpBall.Top, after.ball.top);
        EXPECT_EQ(g.game.blnBallDown, after.ball.down);
        EXPECT_EQ(g.game.blnBallRight, after.ball.right);
        EXPECT_EQ(g.game.lblBonus.Visible, after.bonus);
        EXPECT_EQ(g.game.lblBonus2.Visible, after.extraLife);
        EXPECT_EQ(g.boxes(), 0);
    }
}

// After the first tick the ball is at 83,91 heading up and right; the second tick takes it to
// 88,77, 5 right and 14 up, with no further score or beep.
TEST(BlockWalk, BallTurnedByAHitMovesTheOtherWayFromTheNextTick) {
    HeadlessGame g;
    g.placeBall(78, 79, true, true);  // across blocks 1 and 2, falling
    g.tick();
    ASSERT_EQ(g.game.shpBall.Top, 91);
    g.tick();
    EXPECT_EQ(g.game.shpBall.Top, 77);
    EXPECT_EQ(g.game.shpBall.Left, 88);
    EXPECT_EQ(g.game.lblScore2.Caption, "1100");
    EXPECT_EQ(g.beeps(), 2);
}

// The lives caption goes from 9 to 10, so no limit holds the extra life back.
TEST(BlockWalk, ExtraLifeIsGrantedWhateverTheLives) {
    HeadlessGame g;
    g.game.lblLives2.Caption = "9";
    g.placeBall(298, 19, true, true);
    g.tick();
    EXPECT_EQ(g.game.lblLives2.Caption, "10");
}

// Once the latches are reset after a removal, a ball passing through the old place strikes
// nothing: the parked block lies right of the playfield.
TEST(BlockWalk, RemovedBlockNeverScoresAgain) {
    struct Pass {
        const char* name;
        float left, top;
        bool down;
    };
    // Both passes first strike block 12 from above at 232,39; the second tick then drops the ball
    // through the same place or rises through it from 232,89, inside the middle row's 64..89.
    const Pass passes[] = {
        {"from above", 232, 39, true},
        {"from below", 232, 89, false},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        HeadlessGame g;
        g.placeBall(232, 39, true, true);
        g.tick();
        ASSERT_FALSE(g.game.shpBlock(12).Visible);
        ASSERT_EQ(g.game.lblScore2.Caption, "100");

        g.placeBall(p.left, p.top, p.down, true);
        g.tick();
        EXPECT_EQ(g.game.lblScore2.Caption, "100");
        // Still the first hit's single beep: the second tick made no sound.
        EXPECT_EQ(g.beeps(), 1);
        EXPECT_EQ(g.game.shpBlock(12).Left, 570);
        EXPECT_FALSE(g.game.shpBlock(12).Visible);
    }
}
