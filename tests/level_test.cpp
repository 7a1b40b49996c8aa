// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// The whole log line the runtime records for the game-over question, compared as a string so that
// its title, prompt, buttons and reply field must all match what the Progressive test expects
// after it queues vbNo.
const std::string kQuestionNo =
    R"(msgbox {"title":"GameOver!","prompt":"Game Over! Click Yes to start a new game, or No to )"
    R"(exit game.","buttons":"yesno","reply":7})";

// Only shpBlock13 is left, and the ball is about to strike it from above.
void SetUpLastBlock(HeadlessGame& g) {
    // Every other block is parked, the middle row included, so that striking shpBlock13 leaves
    // nothing in play and clears the level.
    for (Shape* block : Blocks(g.game)) {
        if (block != &g.game.shpBlock(13)) {
            Park(*block);
        }
    }
    // The place is chosen so that one tick of the ball timer carries the ball into shpBlock13.
    g.placeBall(378, 49, true, true);
}

// The layout a level starts from. The callers first change the ball's and blocker's sizes, so
// these checks show that widths and heights are put back too, not only positions.
void ExpectLaidOut(KrellixVorn& g) {
    ExpectBlocksInPlace(g, kBlockCount);
    EXPECT_EQ(g.shpBall.Left, 144);
    EXPECT_EQ(g.shpBall.Top, 192);
    EXPECT_EQ(g.shpBall.Width, 33);
    EXPECT_EQ(g.shpBall.Height, 25);
    EXPECT_TRUE(g.blnBallDown);
    EXPECT_TRUE(g.blnBallRight);
    EXPECT_EQ(g.shpBlocker.Left, 192);
    EXPECT_EQ(g.shpBlocker.Top, 368);
    EXPECT_EQ(g.shpBlocker.Width, 89);
}

}  // namespace

// The middle row is out of play since an earlier game; a new game leaves it so, the next level
// brings it back with everything else.
TEST(Level, LeisureClearSetsOutTheNextLevelAtTheSamePace) {
    HeadlessGame g;
    // A parked middle-row block outlives File > New Game, so shpBlock12 stays out of play until a
    // level is cleared.
    Park(g.game.shpBlock(12));
    g.runtime.menu(g.game.menu("mnuFileNewGame"));
    g.runtime.menu(g.game.menu("mnuSettingsDifficultyEasy"));
    g.runtime.keyPress(' ');
    SetUpLastBlock(g);
    // These sizes and bonus labels are changed only so that the checks after the clear can show
    // they were reset.
    g.game.shpBlock(7).Width = 50;
    g.game.shpBall.Width = 40;
    g.game.shpBlocker.Left = 300;
    g.game.shpBlocker.Width = 60;
    g.game.lblBonus.Visible = true;
    g.game.lblBonus2.Visible = true;

    // One tick: the ball strikes shpBlock13, the last block in play, and the next level is set
    // out.
    ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));

    // kBlockCount blocks in place means shpBlock12 came back with the rest.
    ExpectLaidOut(g.game);
    EXPECT_EQ(g.game.lblLevel2.Caption, "2");
    // The score of 100 is the one struck block; the lives stay at 3 after a Leisure clear.
    EXPECT_EQ(g.game.lblScore2.Caption, "100");
    EXPECT_EQ(g.game.lblLives2.Caption, "3");
    // The Easy period of 55 ms is carried into level 2, because Leisure does not change the pace.
    EXPECT_EQ(g.game.tmrBall.Interval, 55);
    EXPECT_FALSE(g.game.tmrBall.Enabled);
    EXPECT_TRUE(g.game.lblStart.Visible);
    EXPECT_TRUE(g.game.tmrStart.Enabled);
    EXPECT_FALSE(g.game.lblBonus.Visible);
    EXPECT_FALSE(g.game.lblBonus2.Visible);
    // The hit beeps once, and no message box is shown.
    EXPECT_EQ(g.beeps(), 1);
    EXPECT_EQ(g.boxes(), 0);

    g.runtime.keyPress(' ');
    // One 55 ms period moves the ball from 144,192 to 149,206, that is 5 sideways and 14 down per
    // tick.
    g.runtime.advance(55);
    EXPECT_EQ(g.game.shpBall.Left, 149);
    EXPECT_EQ(g.game.shpBall.Top, 206);
}

// Any block still in play, the middle row included, keeps the level going.
TEST(Level, OneBlockLeftChangesNothing) {
    for (bool progressive : {false, true}) {
        // Block numbers are 1-based, so block n is blocks[n - 1]. The middle row (11 to 13) is
        // tested alongside an ordinary block.
        for (int left : {1, 11, 12, 13}) {
            SCOPED_TRACE((progressive ? "Progressive, block " : "Leisure, block ") +
                         std::to_string(left));
            HeadlessGame g;
            if (progressive) {
                g.runtime.menu(g.game.menu("mnuSettingsGameModeProgressive"));
            }
            g.runtime.keyPress(' ');
            const auto blocks = Blocks(g.game);
            for (int n = 1; n <= static_cast<int>(blocks.size()); ++n) {
                if (n != left) {
                    Park(*blocks[n - 1]);
                }
            }
            // 45 ms is one tick at the starting period, and Top 206 (192 + 14) shows that the tick
            // ran.
            g.runtime.advance(45);
            EXPECT_EQ(g.game.shpBall.Top, 206);
            EXPECT_EQ(g.game.lblLevel2.Caption, "1");
            EXPECT_EQ(g.game.tmrBall.Interval, 45);
            EXPECT_TRUE(g.game.tmrBall.Enabled);
            EXPECT_FALSE(g.game.lblStart.Visible);
            EXPECT_TRUE(blocks[left - 1]->Visible);
        }
    }
}

// The level step follows the Progressive mark first, then the Leisure one; with neither the
// cleared playfield stays empty.
TEST(Level, TheCheckedModeChoosesTheLevelStep) {
    struct Case {
        bool leisure, progressive;
        const char* level;
        int interval;
    };
    const Case cases[] = {
        {true, false, "2", 45},
        {false, true, "2", 42},
        {true, true, "2", 42},
        {false, false, "1", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Leisure ") + (c.leisure ? "on" : "off") + ", Progressive " +
                     (c.progressive ? "on" : "off"));
        HeadlessGame g;
        // Setting Checked directly, not through the menu, lets both marks be on or both be off at
        // once.
        g.game.menu("mnuSettingsGameModeLeisure").Checked = c.leisure;
        g.game.menu("mnuSettingsGameModeProgressive").Checked = c.progressive;
        SetUpLastBlock(g);
        g.tick();
        EXPECT_EQ(g.game.lblLevel2.Caption, c.level);
        EXPECT_EQ(g.game.tmrBall.Interval, c.interval);
        // shpBlock13 comes back only when a new level is set out; with neither mark checked it
        // stays parked.
        EXPECT_EQ(g.game.shpBlock(13).Visible, c.level == std::string("2"));
    }
}

// Each Progressive level is 3 ms faster. Once the period is down to 1 ms or less, the level is
// already counted and set out when the question comes; here the player leaves.
TEST(Level, ProgressiveClearShortensThePeriodUntilTheGameEnds) {
    struct Case {
        int interval;
        const char* level;
        int intervalAfter;
        const char* levelAfter;
        bool asked;
    };
    // Each clear takes 3 ms off the period: 5 gives 2 and no question, while 4 gives 1, which
    // asks. Starting from 3 or 2 the period ends at 0.
    const Case cases[] = {
        {45, "1", 42, "2", false}, {5, "14", 2, "15", false}, {4, "15", 1, "16", true},
        {3, "15", 0, "16", true},  {2, "15", 0, "16", true},  // never reached in play; held at 0
                                                              // rather than wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interval) + " ms");
        HeadlessGame g;
        g.runtime.menu(g.game.menu("mnuSettingsGameModeProgressive"));
        // The cast is there because the Interval field is a std::uint16_t.
        g.game.tmrBall.Interval = static_cast<std::uint16_t>(c.interval);
        g.game.lblLevel2.Caption = c.level;
        g.runtime.keyPress(' ');
        SetUpLastBlock(g);
        // The answer is queued before the tick; it is only used if the question is asked.
        g.runtime.queueAnswer(vbNo);
        ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));

        ExpectLaidOut(g.game);
        EXPECT_EQ(g.game.tmrBall.Interval, c.intervalAfter);
        EXPECT_EQ(g.game.lblLevel2.Caption, c.levelAfter);
        EXPECT_FALSE(g.game.tmrBall.Enabled);
        EXPECT_TRUE(g.game.lblStart.Visible);
        EXPECT_EQ(g.runtime.ended(), c.asked);
        if (c.asked) {
            // After No come two boxes: the question, and then one titled KrellixVorn, whose prompt
            // is not checked.
            ASSERT_EQ(g.boxes(), 2);
            EXPECT_EQ(g.boxLines()[0], kQuestionNo);
            EXPECT_EQ(g.boxLines()[1].rfind(R"(msgbox {"title":"KrellixVorn","prompt":)", 0), 0u);
            // The last line the runtime logs is "end", so the program was ended rather than left
            // waiting.
            EXPECT_EQ(g.lines.back(), "end");
        } else {
            EXPECT_EQ(g.boxes(), 0);
        }
    }
}

TEST(Level, YesAfterTheLastProgressiveLevelStartsANewGame) {
    HeadlessGame g;
    g.runtime.menu(g.game.menu("mnuSettingsGameModeProgressive"));
    // From 3 ms the clear takes the period to 0 and asks the question. Yes then starts a new game
    // at level 1 with a 45 ms period, and Progressive stays checked.
    g.game.tmrBall.Interval = 3;
    g.game.lblLevel2.Caption = "15";
    g.game.lblScore2.Caption = "15000";
    g.runtime.keyPress(' ');
    SetUpLastBlock(g);
    g.runtime.queueAnswer(vbYes);
    ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));

    // Only the question box is shown; no second box follows Yes.
    EXPECT_EQ(g.boxes(), 1);
    EXPECT_FALSE(g.runtime.ended());
    ExpectLaidOut(g.game);
    EXPECT_EQ(g.game.lblLevel2.Caption, "1");
    EXPECT_EQ(g.game.lblScore2.Caption, "0");
    EXPECT_EQ(g.game.lblLives2.Caption, "3");
    EXPECT_EQ(g.game.tmrBall.Interval, 45);
    EXPECT_FALSE(g.game.tmrBall.Enabled);
    EXPECT_TRUE(g.game.tmrStart.Enabled);
    EXPECT_TRUE(g.game.menu("mnuSettingsGameModeProgressive").Checked);
}
