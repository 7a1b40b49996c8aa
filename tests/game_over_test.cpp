// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// These are the driver's lines for the yes/no Game Over box. The two differ only in reply: 6
// follows a queued vbYes, and 7 a queued vbNo.
const std::string kQuestionYes =
    R"(msgbox {"title":"GameOver!","prompt":"Game Over! Click Yes to start a new game, or No to )"
    R"(exit game.","buttons":"yesno","reply":6})";
const std::string kQuestionNo =
    R"(msgbox {"title":"GameOver!","prompt":"Game Over! Click Yes to start a new game, or No to )"
    R"(exit game.","buttons":"yesno","reply":7})";

// The ball about to fall past the floor, far from the blocker.
void LoseBall(HeadlessGame& g) {
    g.placeBall(20, 400, true, true);
}

// The game running at the pace and in the state left by some play.
void PlaySome(HeadlessGame& g) {
    // This selects Hard, starts play with a space, and then writes the labels as play would. The
    // Yes test checks that each one is reset, while Hard stays checked.
    g.runtime.menu(g.game.menu("mnuSettingsDifficultyHard"));
    g.runtime.keyPress(' ');
    // With one life left, the next lost ball is the last. The No test expects this score of 700
    // and level 3 to survive.
    g.game.lblScore2.Caption = "700";
    g.game.lblLevel2.Caption = "3";
    g.game.lblLives2.Caption = "1";
    g.game.lblBonus.Visible = true;
    Park(g.game.shpBlock(2));
    Park(g.game.shpBlock(12));
    g.game.shpBlocker.Left = 300;
}

// This returns the text between "prompt":" and ","buttons". For {"prompt":"Hi","buttons":...} it
// returns Hi.
std::string PromptOf(const std::string& boxLine) {
    const std::string open = R"("prompt":")";
    const std::size_t from = boxLine.find(open) + open.size();
    return boxLine.substr(from, boxLine.find(R"(","buttons")") - from);
}

}  // namespace

// The game starts with 3 lives. The first two losses show 2 and then 1 without a box. The third
// opens the question, which, with no answer queued, shows reply 6 and restarts at 3 lives.
TEST(GameOver, OnlyTheLastLifeAsksTheQuestion) {
    HeadlessGame g;
    const char* livesAfter[] = {"2", "1"};
    for (const char* lives : livesAfter) {
        LoseBall(g);
        g.tick();
        EXPECT_EQ(g.game.lblLives2.Caption, lives);
        EXPECT_EQ(g.boxes(), 0);
    }
    LoseBall(g);
    g.tick();
    EXPECT_EQ(g.boxLines(), std::vector<std::string>{kQuestionYes});
    EXPECT_EQ(g.game.lblLives2.Caption, "3");
}

TEST(GameOver, YesStartsANewGameAtThePrompt) {
    HeadlessGame g;
    PlaySome(g);
    LoseBall(g);
    // The answer is queued before the tick, so the box that opens inside the tick's handler takes
    // it.
    g.runtime.queueAnswer(vbYes);
    // fire reports whether the handler ran. ASSERT keeps the later checks from reading a refused
    // tick.
    ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));

    EXPECT_EQ(g.lines, (std::vector<std::string>{"beep", kQuestionYes}));
    EXPECT_EQ(g.game.intReply, vbYes);
    EXPECT_EQ(g.game.lblLives2.Caption, "3");
    EXPECT_EQ(g.game.lblScore2.Caption, "0");
    EXPECT_EQ(g.game.lblLevel2.Caption, "1");
    // Ball and blocker are back at their start positions, undoing LoseBall and PlaySome's blocker
    // move.
    EXPECT_EQ(g.game.shpBall.Left, 144);
    EXPECT_EQ(g.game.shpBall.Top, 192);
    EXPECT_TRUE(g.game.blnBallDown);
    EXPECT_TRUE(g.game.blnBallRight);
    EXPECT_EQ(g.game.shpBlocker.Left, 192);
    EXPECT_EQ(g.game.shpBlocker.Top, 368);
    EXPECT_TRUE(g.game.shpBlock(2).Visible);
    EXPECT_FALSE(g.game.shpBlock(12).Visible);  // the middle row waits for the next level
    EXPECT_FALSE(g.game.lblBonus.Visible);
    // The ball timer is stopped and the start blink runs, so the game waits at the prompt for a
    // key, at the Hard pace of 45.
    EXPECT_FALSE(g.game.tmrBall.Enabled);
    EXPECT_EQ(g.game.tmrBall.Interval, 45);
    EXPECT_TRUE(g.game.menu("mnuSettingsDifficultyHard").Checked);
    EXPECT_TRUE(g.game.tmrStart.Enabled);
    EXPECT_TRUE(g.game.lblStart.Visible);
    EXPECT_FALSE(g.runtime.ended());
}

// Progressive play had sped the ball to 36. Yes restores 45 and level 1, keeps the mode, and
// leaves Easy disabled.
TEST(GameOver, YesInProgressiveModeStartsAgainAt45) {
    HeadlessGame g;
    g.runtime.menu(g.game.menu("mnuSettingsGameModeProgressive"));
    g.game.tmrBall.Interval = 36;
    g.game.lblLevel2.Caption = "4";
    g.game.lblLives2.Caption = "1";
    LoseBall(g);
    g.tick();
    EXPECT_EQ(g.boxLines(), std::vector<std::string>{kQuestionYes});
    EXPECT_EQ(g.game.tmrBall.Interval, 45);
    EXPECT_EQ(g.game.lblLevel2.Caption, "1");
    EXPECT_TRUE(g.game.menu("mnuSettingsGameModeProgressive").Checked);
    EXPECT_FALSE(g.game.menu("mnuSettingsDifficultyEasy").Enabled);
}

// No says goodbye with the about text and ends the program; nothing else of the tick runs.
TEST(GameOver, NoShowsTheFarewellAndEnds) {
    // A separate game reads the about text through the Help menu, so the farewell is checked
    // against whatever that text is rather than a copy.
    HeadlessGame about;
    about.runtime.menu(about.game.menu("mnuHelpAbout"));
    ASSERT_EQ(about.boxes(), 1);
    const std::string aboutText = PromptOf(about.boxLines()[0]);

    HeadlessGame g;
    PlaySome(g);
    LoseBall(g);
    g.runtime.queueAnswer(vbNo);
    ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));

    const std::string farewell = R"(msgbox {"title":"KrellixVorn","prompt":")" + aboutText +
                                 R"(","buttons":"ok","reply":1})";
    EXPECT_EQ(g.lines, (std::vector<std::string>{"beep", kQuestionNo, farewell, "end"}));
    // An rfind at position 0 equal to 0 means the text starts with the name line.
    EXPECT_EQ(aboutText.rfind(R"(Krellix Vorn\r\n)", 0), 0u);
    // The search starts at 16, the length of "Krellix Vorn" plus the four characters of the
    // escaped break, so it finds a second break.
    EXPECT_NE(aboutText.find(R"(\r\n)", 16), std::string::npos);  // three lines
    EXPECT_TRUE(g.runtime.ended());
    EXPECT_EQ(g.game.intReply, vbNo);
    // Lives show 0, while score, level and blocks stay as they were and the ball sits at 401 below
    // the floor: the tick stopped at the box.
    EXPECT_EQ(g.game.lblLives2.Caption, "0");
    EXPECT_EQ(g.game.lblScore2.Caption, "700");
    EXPECT_EQ(g.game.lblLevel2.Caption, "3");
    EXPECT_EQ(g.game.shpBall.Top, 401);
    EXPECT_FALSE(g.game.shpBlock(2).Visible);

    // Once the program has ended, time passing and a menu click run nothing; the menu reports
    // false and no line is added.
    g.runtime.advance(1000);
    EXPECT_FALSE(g.runtime.menu(g.game.menu("mnuFileNewGame")));
    EXPECT_EQ(g.lines.size(), 4u);
    EXPECT_EQ(g.game.lblLives2.Caption, "0");
}

// The host shows the moment a box interrupts before the box opens: the last life lost shows
// under Game Over, not the one before it.
TEST(GameOver, TheBoxOpensOverTheMomentItInterrupts) {
    HeadlessGame g;
    g.runtime.keyPress(' ');
    g.game.lblLives2.Caption = "1";
    LoseBall(g);
    std::vector<std::pair<long, std::string>> shown;  // boxes opened so far, lives shown
    // After each event, this records how many boxes have opened and what the lives label shows.
    g.runtime.setAfterEvent(
        [&] { shown.emplace_back(g.boxes(), std::string(g.game.lblLives2.Caption)); });
    g.runtime.queueAnswer(vbYes);
    ASSERT_TRUE(g.runtime.fire(g.game.tmrBall));
    ASSERT_FALSE(shown.empty());
    // The first record has no box yet but already shows the decremented lives: the host drew the
    // tick's state before the box opened.
    EXPECT_EQ(shown.front().first, 0);
    EXPECT_NE(shown.front().second, "1");
}
