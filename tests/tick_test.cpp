// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

// The playfield spans x 8..489 and y 8..425; the ball is 33 by 25; the blocker spans x 192..281
// with its top at 368. Positions below are the ball's before the tick; each tick first moves it
// 2 sideways and 1 vertically, so the edge cases sit one step short of the edge.

namespace {

struct Ball {
    float left, top;
    bool down, right;
};

struct After {
    float left, top;
    bool down, right;
    long beeps;
    const char* lives = "3";
};

struct Case {
    const char* name;
    Ball ball;
    int ticks;
    After after;
};

void RunCase(const Case& c, HeadlessGame& g) {
    SCOPED_TRACE(c.name);
    g.placeBall(c.ball.left, c.ball.top, c.ball.down, c.ball.right);
    g.tick(c.ticks);
    EXPECT_EQ(g.game.shpBall.Left, c.after.left);
    EXPECT_EQ(g.game.shpBall.Top, c.after.top);
    EXPECT_EQ(g.game.blnBallDown, c.after.down);
    EXPECT_EQ(g.game.blnBallRight, c.after.right);
    EXPECT_EQ(g.beeps(), c.after.beeps);
    EXPECT_EQ(g.game.lblLives2.Caption, c.after.lives);
    EXPECT_EQ(g.game.lblScore2.Caption, "0");
    EXPECT_TRUE(AllLatchesClear(g.game));
    EXPECT_EQ(g.boxes(), 0);
}

void RunAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        HeadlessGame g;
        RunCase(c, g);
    }
}

}  // namespace

TEST(BallTick, FreeFlightMovesFiveSidewaysAndFourteenVertically) {
    RunAll({
        {"from the new-game place", {144, 192, true, true}, 1, {149, 206, true, true, 0}},
        {"down and left", {300, 200, true, false}, 1, {295, 214, true, false, 0}},
        {"up and right", {300, 250, false, true}, 1, {305, 236, false, true, 0}},
        {"up and left", {300, 250, false, false}, 1, {295, 236, false, false, 0}},
        {"three ticks down and right", {144, 192, true, true}, 3, {159, 234, true, true, 0}},
    });
}

TEST(BallTick, FirstTickEnablesPause) {
    HeadlessGame g;
    ASSERT_FALSE(g.game.menu("mnuFilePause").Enabled);
    g.tick();
    EXPECT_TRUE(g.game.menu("mnuFilePause").Enabled);
}

// A wall bounces the ball only once it is past the edge: at the edge it still takes its 3-pixel
// step. A bounce skips that step and turns the ball, with one beep.
TEST(BallTick, SideWallsBounceOnlyPastTheEdge) {
    RunAll({
        {"left edge reached: not bounced", {10, 250, true, false}, 1, {5, 264, true, false, 0}},
        {"past the left edge: bounced", {9, 250, true, false}, 1, {7, 264, true, true, 1}},
        {"left edge reached, then bounced", {10, 250, true, false}, 2, {3, 278, true, true, 1}},
        {"right edge reached: not bounced", {454, 250, true, true}, 1, {459, 264, true, true, 0}},
        {"past the right edge: bounced", {455, 250, true, true}, 1, {457, 264, true, false, 1}},
        {"right edge reached, then bounced", {454, 250, true, true}, 2, {461, 278, true, false, 1}},
    });
}

TEST(BallTick, TopWallBouncesOnlyAboveThePlayfield) {
    RunAll({
        {"top edge reached: not bounced", {200, 9, false, true}, 1, {205, -5, false, true, 0}},
        {"past the top edge: bounced", {200, 8, false, true}, 1, {205, 7, true, true, 1}},
        {"top edge reached, then bounced", {200, 9, false, true}, 2, {210, -6, true, true, 1}},
    });
}

// Falling past the floor costs a life and turns the ball where it stands; the side walls still
// apply in that tick.
TEST(BallTick, FloorTakesALifeOnlyBelowThePlayfield) {
    RunAll({
        {"bottom on the floor: not lost", {20, 399, true, true}, 1, {25, 413, true, true, 0}},
        {"bottom past the floor: lost", {20, 400, true, true}, 1, {25, 401, false, true, 1, "2"}},
        {"lost, then rising", {20, 400, true, true}, 2, {30, 387, false, true, 1, "2"}},
        {"lost and off the left wall", {9, 405, true, false}, 1, {7, 406, false, true, 2, "2"}},
        {"lost and off the right wall",
         {455, 405, true, true},
         1,
         {457, 406, false, false, 2, "2"}},
        {"rising below the floor: kept", {20, 420, false, true}, 1, {25, 406, false, true, 0}},
    });
}

TEST(BallTick, LostBallSkipsTheBlockWalk) {
    HeadlessGame g;
    g.game.BlockEdges(1) = {.TopIn = false, .BottomIn = true, .RightIn = false, .LeftIn = true};
    g.game.BlockEdges(9) = {.TopIn = true, .BottomIn = true, .RightIn = true, .LeftIn = true};
    RunCase({"lost with latches that would strike",
             {20, 400, true, true},
             1,
             {25, 401, false, true, 1, "2"}},
            g);
    EXPECT_TRUE(g.game.shpBlock(1).Visible);
    EXPECT_TRUE(g.game.shpBlock(9).Visible);
    EXPECT_FALSE(g.game.lblBonus2.Visible);
}

// The blocker turns a falling ball whose bottom has reached its top (however far below) while
// one side edge of the ball lies over it. Only the flag changes; the walk that follows in the
// same tick strikes nothing and still steps the ball 13 down.
TEST(BallTick, BlockerTurnsAFallingBall) {
    RunAll({
        {"bottom on the blocker's top", {200, 342, true, true}, 1, {205, 356, false, true, 1}},
        {"bottom one short of it", {200, 341, true, true}, 1, {205, 355, true, true, 0}},
        {"right edge on its left end", {157, 342, true, true}, 1, {162, 356, false, true, 1}},
        {"right edge one short", {156, 342, true, true}, 1, {161, 356, true, true, 0}},
        {"left edge on its right end", {283, 342, true, false}, 1, {278, 356, false, false, 1}},
        {"left edge one past", {284, 342, true, false}, 1, {279, 356, true, false, 0}},
        {"sunk below its top", {250, 380, true, true}, 1, {255, 394, false, true, 1}},
        {"sunk below its bottom", {200, 389, true, true}, 1, {205, 403, false, true, 1}},
        {"sunk, beside it", {300, 380, true, true}, 1, {305, 394, true, true, 0}},
        {"rising through it", {200, 360, false, true}, 1, {205, 346, false, true, 0}},
        {"bounced, then rising", {200, 342, true, true}, 2, {210, 342, false, true, 1}},
    });
}

// The blocker's reset comes before the walk: latches that would strike a block are gone by then.
TEST(BallTick, BlockerBounceLeavesTheWalkNothingToStrike) {
    struct Case {
        const char* name;
        float left;
        bool bounced;
    };
    const Case cases[] = {
        {"on the blocker", 200, true},
        {"beside it", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        g.game.BlockEdges(1) = {.TopIn = false, .BottomIn = true, .RightIn = false, .LeftIn = true};
        g.placeBall(c.left, 342, true, true);
        g.tick();
        EXPECT_EQ(g.game.shpBlock(1).Visible, c.bounced);
        EXPECT_EQ(g.game.lblScore2.Caption, c.bounced ? "0" : "100");
        EXPECT_EQ(g.game.shpBall.Top, c.bounced ? 356 : 355);
        EXPECT_FALSE(g.game.blnBallDown);
        EXPECT_EQ(g.beeps(), 1);
    }
}

// shpBlock5 alone can be struck from the side: by the ball's trailing edge, with its top or
// bottom edge within the block's height. The ball turns without its 3-pixel step, and the
// tick's latches stay for the next one.
TEST(BallTick, SideHitsOnBlock5) {
    struct Case {
        const char* name;
        Ball ball;
        bool struck;
        float leftAfter, topAfter;
    };
    const Case cases[] = {
        {"moving right, top edge in it", {398, 109, true, true}, true, 400, 123},
        {"moving left, top edge in it", {382, 109, true, false}, true, 380, 123},
        {"moving right, bottom edge in it", {398, 91, false, true}, true, 400, 77},
        {"moving left, bottom edge in it", {382, 91, false, false}, true, 380, 77},
        {"moving right, only the leading edge in it", {368, 109, true, true}, false, 373, 123},
        {"moving left, only the leading edge in it", {462, 109, true, false}, false, 457, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        g.placeBall(c.ball.left, c.ball.top, c.ball.down, c.ball.right);
        g.tick();
        EXPECT_EQ(g.game.shpBlock(5).Visible, !c.struck);
        EXPECT_EQ(g.game.shpBlock(5).Left, c.struck ? 570 : 392);
        EXPECT_EQ(g.game.lblScore2.Caption, c.struck ? "100" : "0");
        EXPECT_EQ(g.beeps(), c.struck ? 1 : 0);
        EXPECT_EQ(g.game.blnBallRight, c.ball.right != c.struck);
        EXPECT_EQ(g.game.blnBallDown, c.ball.down);
        EXPECT_EQ(g.game.shpBall.Left, c.leftAfter);
        EXPECT_EQ(g.game.shpBall.Top, c.topAfter);
        EXPECT_EQ(AllLatchesClear(g.game), !c.struck);
    }
}

// Edges are sums of two or three coordinates rounded to single precision before they are
// compared. Near 425 or 456 a float is a multiple of 2^-15, so a few millionths vanish there.
TEST(BallTick, EdgeSumsAreRoundedToSinglePrecision) {
    struct Case {
        const char* name;
        float width, height;
        Ball ball;
        float leftAfter, topAfter;
        const char* score;
        long beeps;
    };
    const Case cases[] = {
        {"bottom 425.0000095 is the floor: not lost",
         33,
         25.00001f,
         {20, 399, true, true},
         25,
         413,
         "0",
         0},
        {"rightmost Left 455.9999905 is 456: not bounced",
         33.00001f,
         25,
         {454, 250, true, true},
         459,
         264,
         "0",
         0},
        {"bottom 63.999999 is shpBlock12's top: struck",
         33,
         24.999999f,
         {228, 38, true, true},
         233,
         51,
         "100",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        g.game.shpBall.Width = c.width;
        g.game.shpBall.Height = c.height;
        g.placeBall(c.ball.left, c.ball.top, c.ball.down, c.ball.right);
        g.tick();
        EXPECT_EQ(g.game.shpBall.Left, c.leftAfter);
        EXPECT_EQ(g.game.shpBall.Top, c.topAfter);
        EXPECT_EQ(g.game.lblScore2.Caption, c.score);
        EXPECT_EQ(g.beeps(), c.beeps);
        EXPECT_EQ(g.game.lblLives2.Caption, "3");
    }
}
