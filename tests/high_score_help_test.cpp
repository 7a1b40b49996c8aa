// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// An OK box without a title of its own, as the driver prints it.
std::string Box(const std::string& prompt) {
    // Reply 1 is the only answer an OK box gives.
    return R"(msgbox {"title":null,"prompt":")" + prompt + R"(","buttons":"ok","reply":1})";
}

}  // namespace

// One best score for the run. The item of the running mode raises it to a higher score, then
// shows it; the other mode's item shows "0" first and leaves the best alone.
TEST(HighScore, ShowsAndRaisesTheOneBestScore) {
    // progressiveGame picks the mode before play; score goes into the label and best into
    // lngHighScore; progressiveItem picks the item clicked; shown lists the boxes' prompts in
    // order; bestAfter is the expected best.
    struct Case {
        const char* name;
        bool progressiveGame;
        const char* score;
        std::int32_t best;
        bool progressiveItem;
        std::vector<std::string> shown;
        std::int32_t bestAfter;
    };
    // In "1500 beats 0" the items and mode match, so the best rises to 1500 and one box shows it.
    // In a mismatched case the box shows "0" and then the untouched best. The last case caps
    // 3000000000 at the int32 maximum.
    const Case cases[] = {
        {"first use", false, "0", 0, false, {"0"}, 0},
        {"1500 beats 0", false, "1500", 0, false, {"1500"}, 1500},
        {"equal to the best", false, "1500", 1500, false, {"1500"}, 1500},
        {"below the best", false, "200", 1500, false, {"1500"}, 1500},
        {"Progressive, below the best", true, "200", 1500, true, {"1500"}, 1500},
        {"Progressive, beating it", true, "2000", 1500, true, {"2000"}, 2000},
        {"Leisure item in a Progressive game", true, "2000", 1500, false, {"0", "1500"}, 1500},
        {"Progressive item in a Leisure game", false, "2000", 1500, true, {"0", "1500"}, 1500},
        {"a score past the 32-bit range is held at its top",
         false,
         "3000000000",
         1500,
         false,
         {"2147483647"},
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        KrellixVorn& k = g.game;
        if (c.progressiveGame) {
            g.runtime.menu(k.menu("mnuSettingsGameModeProgressive"));
        }
        // The game is started, so the later check that the ball timer is off shows that the item
        // pauses play.
        g.runtime.keyPress(' ');
        k.lblScore2.Caption = c.score;
        k.lngHighScore = c.best;

        MenuItem& item = c.progressiveItem ? k.menu("mnuFileHighScoreProgressive")
                                           : k.menu("mnuFileHighScoreLeisure");
        ASSERT_TRUE(g.runtime.menu(item));

        std::vector<std::string> expected;
        for (const std::string& prompt : c.shown) {
            expected.push_back(Box(prompt));
        }
        EXPECT_EQ(g.boxLines(), expected);
        EXPECT_EQ(k.lngHighScore, c.bestAfter);
        // The clicked item becomes checked and the other unchecked, while the game-mode items keep
        // the mode chosen above.
        EXPECT_EQ(k.menu("mnuFileHighScoreProgressive").Checked, c.progressiveItem);
        EXPECT_EQ(k.menu("mnuFileHighScoreLeisure").Checked, !c.progressiveItem);
        EXPECT_EQ(k.menu("mnuSettingsGameModeProgressive").Checked, c.progressiveGame);
        EXPECT_EQ(k.menu("mnuSettingsGameModeLeisure").Checked, !c.progressiveGame);
        // Reading the score leaves the label untouched.
        EXPECT_EQ(k.lblScore2.Caption, c.score);
        EXPECT_FALSE(k.tmrBall.Enabled);
    }
}

// The best is kept across games: a new game does not lower it, and only the menu raises it.
TEST(HighScore, BestOutlivesTheGame) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    k.lblScore2.Caption = "1500";
    g.runtime.menu(k.menu("mnuFileHighScoreLeisure"));
    g.runtime.menu(k.menu("mnuSettingsGameModeProgressive"));
    k.lblScore2.Caption = "200";
    g.runtime.menu(k.menu("mnuFileHighScoreProgressive"));
    k.lblScore2.Caption = "9900";
    g.runtime.menu(k.menu("mnuFileNewGame"));
    // Trace: 1500 with the Leisure item raises the best to 1500. After the switch to Progressive,
    // 200 with the Progressive item shows 1500. New Game with 9900 on the label opens no box and
    // does not touch the best.
    EXPECT_EQ(g.boxLines(), (std::vector<std::string>{Box("1500"), Box("1500")}));
    EXPECT_EQ(k.lngHighScore, 1500);
}

TEST(HighScore, AtThePromptThePromptKeepsBlinking) {
    HeadlessGame g;
    g.runtime.menu(g.game.menu("mnuFileHighScoreLeisure"));
    EXPECT_TRUE(g.game.tmrStart.Enabled);
    EXPECT_FALSE(g.game.tmrBall.Enabled);
    // Without a started game, the high-score box leaves the start blink running, and within 250 ms
    // it has hidden the label.
    g.runtime.advance(250);
    EXPECT_FALSE(g.game.lblStart.Visible);
}

TEST(Help, InstructionsShowTheSevenNumberedLinesAndPause) {
    HeadlessGame g;
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(g.game.menu("mnuHelpInstructions")));
    // The prompt is compared whole, and each \r\n is the four escaped characters the driver
    // prints, so any change to the text shows here.
    const std::string prompt =
        R"(1. Move blocker with Left and Right arrow keys.\r\n)"
        R"(2. Prevent the ball from passing blocker, while trying to destroy blocks.\r\n)"
        R"(3. Earn points by destroying blocks and gain levels by clearing game field, but )"
        R"(watchout, you only have 3 lives!\r\n)"
        R"(5. Break green coloured blocks to recieve bonuses!\r\n)"
        R"(6. To enter cheats, click Settings > Cheats, then type cheat code in box. To )"
        R"(activate the cheats after typing them, click Settings > Cheats.\r\n)"
        R"(7. For best use, make all changes to settings prior to beginning game.\r\n)"
        R"(8. Select either Leisure game mode (Settings > Game Mode) and play at your own pace )"
        R"(or Progrsseive (Settings > Game Mode) for increasing level difficulty.)";
    EXPECT_EQ(g.boxLines(),
              std::vector<std::string>{R"(msgbox {"title":"Instructions","prompt":")" + prompt +
                                       R"(","buttons":"ok","reply":1})"});
    // The started game is paused by opening the instructions.
    EXPECT_FALSE(g.game.tmrBall.Enabled);
}

TEST(Help, AboutShowsThreeLinesWithoutATitleAndPauses) {
    HeadlessGame g;
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(g.game.menu("mnuHelpAbout")));
    ASSERT_EQ(g.boxes(), 1);
    const std::string line = g.boxLines()[0];
    const std::string head = R"(msgbox {"title":null,"prompt":"Krellix Vorn\r\n)";
    const std::string tail = R"(","buttons":"ok","reply":1})";
    // An rfind at 0 is a starts-with check and the substr is an ends-with check; together they
    // confirm that the line frames the credits.
    ASSERT_EQ(line.rfind(head, 0), 0u);
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail);
    // What remains between the head and the tail is the credits text.
    const std::string credits = line.substr(head.size(), line.size() - head.size() - tail.size());
    const std::size_t split = credits.find(R"(\r\n)");
    ASSERT_NE(split, std::string::npos);
    // Exactly one break, neither first nor last, and none past it: two non-empty credit lines,
    // three with the name line.
    EXPECT_GT(split, 0u);
    EXPECT_GT(credits.size(), split + 4);
    EXPECT_EQ(credits.find(R"(\r\n)", split + 4), std::string::npos);
    EXPECT_FALSE(g.game.tmrBall.Enabled);
}
