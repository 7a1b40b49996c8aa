// SPDX-License-Identifier: MIT
#include <algorithm>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// kButtonFace is the boundary fill that New Game restores and keeps while stopped. kRed and kWhite
// are the colours the cheats leave, which New Game must not touch.
constexpr Colour kButtonFace = 0x8000000F;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kWhite = 0xFFFFFF;

}  // namespace

// File > New Game in the middle of a game played on Insane, with the flashing cheat on and a
// green look from an earlier cheat, a middle-row block struck and everything else moved.
TEST(NewGame, PutsEverythingBackAndWaitsAtThePrompt) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    // Insane and the cheats are set first, so the checks afterwards can tell what New Game resets
    // from what it keeps.
    g.runtime.menu(k.menu("mnuSettingsDifficultyInsane"));
    k.txtCheats.Text = "tolpa";
    g.runtime.menu(k.menu("mnuSettingsCheats"));
    g.runtime.clickCheats();
    g.runtime.type(u"zirkle");
    // The strobe and the ball are both running before New Game, so the checks after it show that
    // New Game stops them.
    ASSERT_TRUE(k.tmrStrobe.Enabled);
    ASSERT_TRUE(k.tmrBall.Enabled);
    g.runtime.advance(100);
    // After 100 ms the strobe has turned the boundaries red, so finding kButtonFace later proves
    // they were reset.
    ASSERT_EQ(k.shpBoundaries.FillColor, kRed);

    k.lblLives2.Caption = "1";
    k.lblScore2.Caption = "1500";
    k.lblLevel2.Caption = "4";
    k.lblBonus.Visible = true;
    k.lblBonus2.Visible = true;
    k.shpBall.Height = 30;
    k.shpBall.Width = 40;
    g.placeBall(300, 300, false, false);
    Park(k.shpBlock(3));
    Park(k.shpBlock(5));
    Park(k.shpBlock(6));
    k.shpBlock(4).Width = 50;
    k.shpBlock(9).Left = 250;
    k.shpBlock(9).Top = 40;
    // Parking shpBlock12 and widening shpBlock11 test the middle row, which New Game leaves as
    // earlier play left it.
    Park(k.shpBlock(12));
    k.shpBlock(11).Width = 60;
    k.shpBlocker.Left = 50;
    k.shpBlocker.Top = 360;
    k.shpBlocker.Width = 70;
    k.shpBall.FillColor = kWhite;
    // The high score and the last reply are set to odd values so the checks can show that New Game
    // leaves them alone.
    k.lngHighScore = 900;
    k.intReply = 7;

    ASSERT_TRUE(g.runtime.menu(k.menu("mnuFileNewGame")));

    EXPECT_EQ(k.lblLives2.Caption, "3");
    EXPECT_EQ(k.lblScore2.Caption, "0");
    EXPECT_EQ(k.lblLevel2.Caption, "1");
    EXPECT_FALSE(k.tmrBall.Enabled);
    EXPECT_EQ(k.tmrBall.Interval, 45);
    // Insane stays checked, yet the period reads 45 while the game waits at the prompt.
    EXPECT_TRUE(k.menu("mnuSettingsDifficultyInsane").Checked);
    EXPECT_FALSE(k.menu("mnuSettingsDifficultyMedium").Checked);
    EXPECT_TRUE(k.tmrStart.Enabled);
    EXPECT_TRUE(k.lblStart.Visible);
    EXPECT_EQ(k.shpBall.Left, 144);
    EXPECT_EQ(k.shpBall.Top, 192);
    EXPECT_EQ(k.shpBall.Width, 33);
    EXPECT_EQ(k.shpBall.Height, 25);
    EXPECT_TRUE(k.blnBallDown);
    EXPECT_TRUE(k.blnBallRight);
    ExpectBlocksInPlace(k, 10);
    EXPECT_FALSE(k.shpBlock(12).Visible);
    EXPECT_EQ(k.shpBlock(12).Left, 570);
    // The middle row is not resized either, so shpBlock11 keeps the width of 60 it was given.
    EXPECT_EQ(k.shpBlock(11).Width, 60);
    EXPECT_EQ(k.shpBlocker.Left, 192);
    EXPECT_EQ(k.shpBlocker.Top, 368);
    EXPECT_EQ(k.shpBlocker.Width, 89);

    EXPECT_FALSE(k.tmrStrobe.Enabled);
    EXPECT_EQ(k.shpBoundaries.FillColor, kButtonFace);
    EXPECT_EQ(k.txtCheats.Text, "Enter Cheat");
    EXPECT_FALSE(k.txtCheats.Visible);
    EXPECT_FALSE(k.lblBonus.Visible);
    EXPECT_FALSE(k.lblBonus2.Visible);

    // What a new game leaves alone: the cheats' looks, colours, the best score and last answer.
    EXPECT_TRUE(k.imgGreen.Visible);
    EXPECT_EQ(k.shpBoundaries.FillStyle, FillStyles::Transparent);
    EXPECT_EQ(k.shpBall.FillColor, kWhite);
    EXPECT_EQ(k.lblStart.BackColor, kRed);
    EXPECT_EQ(k.lblStart.ForeColor, kWhite);
    EXPECT_EQ(k.lblBonus.BackColor, kRed);
    EXPECT_EQ(k.lblBonus.ForeColor, kWhite);
    EXPECT_EQ(k.lblBonus2.BackColor, kRed);
    EXPECT_EQ(k.lblBonus2.ForeColor, kWhite);
    EXPECT_EQ(k.shpBlock(1).FillColor, 0x008000u);
    EXPECT_EQ(k.lngHighScore, 900);
    EXPECT_EQ(k.intReply, 7);
    EXPECT_TRUE(k.menu("mnuFilePause").Enabled);

    // Stopped: neither the ball nor the playfield's colour moves until a key starts the game.
    g.runtime.advance(1000);
    EXPECT_EQ(k.shpBall.Left, 144);
    EXPECT_EQ(k.shpBall.Top, 192);
    EXPECT_EQ(k.shpBoundaries.FillColor, kButtonFace);
}

TEST(NewGame, MiddleRowKeepsWhatEarlierGamesStruck) {
    struct Case {
        const char* name;
        std::initializer_list<int> struck;
    };
    const Case cases[] = {
        {"intact", {}},
        {"12 struck", {12}},
        {"11 and 13 struck", {11, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        const auto blocks = Blocks(g.game);
        for (int n : c.struck) {
            Park(*blocks[n - 1]);
        }
        g.runtime.menu(g.game.menu("mnuFileNewGame"));
        for (int n = 11; n <= 13; ++n) {
            SCOPED_TRACE(n);
            const bool struck = std::find(c.struck.begin(), c.struck.end(), n) != c.struck.end();
            EXPECT_EQ(blocks[n - 1]->Visible, !struck);
            // The middle row's places step by 144: block 11 at 56, 12 at 200, 13 at 344. A struck
            // block stays parked at 570.
            EXPECT_EQ(blocks[n - 1]->Left, struck ? 570 : 56 + 144 * (n - 11));
        }
    }
}

// A middle-row block left hidden counts as cleared: the new game's first level ends when the
// other blocks are gone.
TEST(NewGame, HiddenMiddleRowCountsAsCleared) {
    HeadlessGame g;
    // The whole middle row is hidden before the new game, which therefore starts with only blocks
    // 1 to 10 in play.
    for (Shape* block : {&g.game.shpBlock(11), &g.game.shpBlock(12), &g.game.shpBlock(13)}) {
        Park(*block);
    }
    g.runtime.menu(g.game.menu("mnuFileNewGame"));
    const auto blocks = Blocks(g.game);
    for (int n = 1; n <= 10; ++n) {
        if (n != 9) {
            Park(*blocks[n - 1]);
        }
    }
    // Every block but shpBlock9 is parked, so the next tick strikes the last block in play.
    g.placeBall(298, 19, true, true);  // onto shpBlock9 from above
    g.tick();
    EXPECT_EQ(g.game.lblLevel2.Caption, "2");
    EXPECT_EQ(g.game.lblLives2.Caption, "4");
    // The next level brings back the middle row that the new game left hidden.
    EXPECT_TRUE(g.game.shpBlock(12).Visible);
}
