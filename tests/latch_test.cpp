// SPDX-License-Identifier: MIT
#include <initializer_list>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

// Block rows: top y 32..57, middle y 64..89 (12 at x 200..297, 13 at 344..441), bottom y 96..121
// (2 at x 104..201, 3 at 200..297, 4 at 296..393, 5 at 392..489). Ball positions are before the
// tick's first step of 2 sideways and 1 vertically; the ball moves right in every case here.

namespace {

void ParkAll(KrellixVorn& g, std::initializer_list<int> numbers) {
    const auto blocks = Blocks(g);
    for (int n : numbers) {
        Park(*blocks[n - 1]);
    }
}

}  // namespace

// Every extent includes both of its ends: an edge lying exactly on a block's edge counts.
TEST(EdgeLatches, EdgesOnABlocksEdgeCount) {
    struct Case {
        const char* name;
        float left, top;
        bool down;
        bool struck;
    };
    const Case cases[] = {
        {"bottom on its top edge", 228, 38, true, true},
        {"bottom one above it", 228, 37, true, false},
        {"bottom on its bottom edge", 228, 63, true, true},
        {"bottom one below it", 228, 64, true, false},
        {"right edge on its left edge", 165, 44, true, true},
        {"right edge one short of it", 164, 44, true, false},
        {"left edge on its right edge", 295, 44, true, true},
        {"left edge one past it", 296, 44, true, false},
        {"top on its bottom edge", 228, 90, false, true},
        {"top one below it", 228, 91, false, false},
        {"top on its top edge", 228, 65, false, true},
        {"top one above it", 228, 64, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        g.placeBall(c.left, c.top, c.down, true);
        g.tick();
        EXPECT_EQ(g.game.shpBlock(12).Visible, !c.struck);
        EXPECT_EQ(g.game.lblScore2.Caption, c.struck ? "100" : "0");
    }
}

// A ball wider than a block that sticks out on both sides has neither side edge within the
// block, so it strikes the block neither from above nor from below. The neighbours are parked.
TEST(EdgeLatches, BallStraddlingABlockSetsNoSideLatch) {
    struct Case {
        const char* name;
        float width, left, top;
        bool down;
        std::initializer_list<int> parked;
        int block;
        bool struck;
    };
    const Case cases[] = {
        {"wide, over 3, falling", 120, 188, 79, true, {2, 4}, 3, false},
        {"wide, under 4, rising", 120, 284, 101, false, {3, 5}, 4, false},
        {"narrow, over 3, falling", 33, 228, 79, true, {2, 4}, 3, true},
        {"narrow, under 4, rising", 33, 318, 101, false, {3, 5}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        ParkAll(g.game, c.parked);
        g.game.shpBall.Width = c.width;
        g.placeBall(c.left, c.top, c.down, true);
        g.tick();
        EXPECT_EQ(Blocks(g.game)[c.block - 1]->Visible, !c.struck);
        EXPECT_EQ(g.game.lblScore2.Caption, c.struck ? "100" : "0");
    }
}

// For shpBlock3 alone, the top edge of a rising ball counts only while one of the ball's side
// edges is not outside the block. A side latch still standing from an earlier tick shows the
// difference: it strikes shpBlock4 under a straddling ball, but not shpBlock3.
TEST(EdgeLatches, Block3CountsTheTopEdgeOnlyWithASideInside) {
    struct Case {
        const char* name;
        float left;
        std::initializer_list<int> parked;
        int block;
        bool struck;
    };
    const Case cases[] = {
        {"straddling 3", 188, {2, 4}, 3, false},
        {"straddling 4", 284, {3, 5}, 4, true},
        {"left edge on 3's left edge", 198, {2, 4}, 3, true},
        {"right edge on 3's right edge", 175, {2, 4}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        ParkAll(g.game, c.parked);
        LatchRecords(g.game)[c.block]->LeftIn = true;
        g.game.shpBall.Width = 120;
        g.placeBall(c.left, 101, false, true);
        g.tick();
        EXPECT_EQ(Blocks(g.game)[c.block - 1]->Visible, !c.struck);
        EXPECT_EQ(g.game.lblScore2.Caption, c.struck ? "100" : "0");
    }
}

// A side hit on shpBlock5 leaves the latches standing. With the ball's top and both its sides
// latched inside the block, every following tick is another side hit: the ball rattles 2 pixels
// left and right as it falls, scoring each time, until the lost ball at the floor resets them.
TEST(EdgeLatches, SideHitKeepsTheLatchesIntoTheNextTick) {
    HeadlessGame g;
    g.placeBall(398, 109, true, true);
    g.tick();
    EXPECT_EQ(g.game.lblScore2.Caption, "100");
    EXPECT_FALSE(g.game.blnBallRight);
    EXPECT_EQ(g.game.shpBall.Left, 400);
    EXPECT_EQ(g.game.shpBall.Top, 123);
    EXPECT_TRUE(g.game.BlockEdges(5).TopIn);
    EXPECT_TRUE(g.game.BlockEdges(5).LeftIn);
    EXPECT_TRUE(g.game.BlockEdges(5).RightIn);
    EXPECT_FALSE(g.game.BlockEdges(5).BottomIn);

    g.tick();
    EXPECT_EQ(g.game.lblScore2.Caption, "200");
    EXPECT_TRUE(g.game.blnBallRight);
    EXPECT_EQ(g.game.shpBall.Left, 398);
    EXPECT_EQ(g.game.shpBall.Top, 137);
    EXPECT_EQ(g.game.shpBlock(5).Left, 570);

    // Ticks 3 to 21 each hit again; in tick 22 the ball's bottom passes the floor.
    g.tick(20);
    EXPECT_EQ(g.game.lblScore2.Caption, "2100");
    EXPECT_EQ(g.game.lblLives2.Caption, "2");
    EXPECT_EQ(g.game.shpBall.Left, 395);
    EXPECT_EQ(g.game.shpBall.Top, 404);
    EXPECT_FALSE(g.game.blnBallDown);
    EXPECT_FALSE(g.game.blnBallRight);
    EXPECT_EQ(g.beeps(), 22);
    EXPECT_TRUE(AllLatchesClear(g.game));
}

// Neither a new game nor a new level clears the latches: the first tick of the new game sees
// those the last side hit left and strikes the freshly placed shpBlock5 from the side.
TEST(EdgeLatches, NewGameAndNewLevelKeepTheLatches) {
    struct Case {
        const char* name;
        bool clearLevel;
        const char* score;
        const char* level;
    };
    const Case cases[] = {
        {"File > New Game", false, "100", "1"},
        {"the level cleared by the side hit", true, "200", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        if (c.clearLevel) {
            ParkAll(g.game, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13});
        }
        g.placeBall(398, 109, true, true);
        g.tick();
        if (!c.clearLevel) {
            g.runtime.menu(g.game.menu("mnuFileNewGame"));
        }
        ASSERT_TRUE(g.game.shpBlock(5).Visible);
        ASSERT_EQ(g.game.shpBall.Left, 144);
        ASSERT_TRUE(g.game.BlockEdges(5).LeftIn);

        g.tick();
        EXPECT_FALSE(g.game.shpBlock(5).Visible);
        EXPECT_EQ(g.game.lblScore2.Caption, c.score);
        EXPECT_EQ(g.game.lblLevel2.Caption, c.level);
        EXPECT_FALSE(g.game.blnBallRight);
        EXPECT_EQ(g.game.shpBall.Left, 146);
        EXPECT_EQ(g.game.shpBall.Top, 206);
    }
}
