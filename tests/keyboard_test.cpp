// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "playfield/menus.h"
#include "support/headless_game.h"

// The player's keys, the start prompt, File > Pause, Resume and Exit.

namespace {

// Arrow-key codes as delivered to keyDown. Character keys go through keyPress instead (see Char).
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// The three states a case starts from; Reach builds each from a fresh game.
enum class From { Prompt, Running, Paused };

// Running and paused are reached the player's way: a character key, then the Up arrow.
void Reach(HeadlessGame& g, From state) {
    // Any character at the prompt starts the ball. A second Up on a running game pauses it, as
    // UpPausesARunningGame in kSituations shows.
    if (state != From::Prompt) {
        g.runtime.keyPress('a');
    }
    if (state == From::Paused) {
        g.runtime.keyDown(kUp);
    }
}

// One blocker case: the state to start from, the Left to start at, which key to press, how many
// times, and the Left expected afterwards.
struct BlockerMove {
    const char* name;
    From state;
    float left;
    int key;
    int presses;
    float expected;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const BlockerMove& c, std::ostream* os) {
    *os << c.name;
}

class Blocker : public testing::TestWithParam<BlockerMove> {};

// Left is set after Reach, so each case starts from its own position rather than the one the game
// chose.
TEST_P(Blocker, MovesBy23BetweenItsClamps) {
    const BlockerMove& c = GetParam();
    HeadlessGame g;
    Reach(g, c.state);
    g.game.shpBlocker.Left = c.left;
    for (int i = 0; i < c.presses; ++i) {
        g.runtime.keyDown(c.key);
    }
    // Worked clamp: from 192, seven Left steps of 23 reach 192 - 161 = 31, and the eighth reaches
    // 8. From 192, nine Right steps reach 399, and the tenth would reach 422, which is clamped to
    // 400 (489 - 89).
    EXPECT_EQ(g.game.shpBlocker.Left, c.expected);
    // The blocker moves only sideways, so Top and Width must stay as they were.
    EXPECT_EQ(g.game.shpBlocker.Top, 368);
    EXPECT_EQ(g.game.shpBlocker.Width, 89);
}

// The playfield spans 8 to 489 and the blocker is 89 wide: its Left stays within 8 and 400.
const BlockerMove kMoves[] = {
    {"SevenStepsLeftFromTheStart", From::Running, 192, kLeft, 7, 31},
    {"EightStepsLeftReachTheWall", From::Running, 192, kLeft, 8, 8},
    {"ANinthStepLeftStaysAtTheWall", From::Running, 192, kLeft, 9, 8},
    {"From31OneStepLandsExactlyOnTheWall", From::Running, 31, kLeft, 1, 8},
    {"NineStepsRightStopShortOfTheWall", From::Running, 192, kRight, 9, 399},
    {"TheTenthStepRightIsClamped", From::Running, 192, kRight, 10, 400},
    {"AtTheRightWallRightStaysPut", From::Running, 400, kRight, 1, 400},
    {"OneStepRightIs23", From::Running, 192, kRight, 1, 215},
    {"AtPromptLeftDoesNothing", From::Prompt, 192, kLeft, 1, 192},
    {"AtPromptRightDoesNothing", From::Prompt, 192, kRight, 1, 192},
    {"PausedLeftDoesNothing", From::Paused, 192, kLeft, 3, 192},
    {"PausedRightDoesNothing", From::Paused, 192, kRight, 3, 192},
    {"TheDownArrowDoesNothing", From::Running, 192, kDown, 1, 192},
};

INSTANTIATE_TEST_SUITE_P(Keys, Blocker, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses go straight to the handler with shift arguments 1, 2 and 4. Each press still moves by 23
// from the starting 192, ending at 215.
TEST(Keys, ShiftStateIsIgnored) {
    HeadlessGame g;
    Reach(g, From::Running);
    g.game.Form_KeyDown(kLeft, 1);
    g.game.Form_KeyDown(kRight, 2);
    g.game.Form_KeyDown(kRight, 4);
    EXPECT_EQ(g.game.shpBlocker.Left, 192 - 23 + 23 + 23);
}

// What the timers, the prompt and the two File items show after a few steps of play.
struct Shown {
    // ball is tmrBall.Enabled, blink is tmrStart.Enabled, prompt is lblStart.Visible, and pause
    // and resume are whether those File items are enabled.
    bool ball, blink, prompt, pause, resume;
    // The defaulted equality lets EXPECT_EQ compare all five fields at once; PrintTo below names
    // each field when a case fails.
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "tmrBall " << s.ball << ", tmrStart " << s.blink << ", lblStart " << s.prompt
        << ", Pause " << s.pause << ", Resume " << s.resume;
}

Shown ShownBy(const KrellixVorn& k) {
    return {k.tmrBall.Enabled, k.tmrStart.Enabled, k.lblStart.Visible,
            k.menu("mnuFilePause").Enabled, k.menu("mnuFileResume").Enabled};
}

// play drives a fresh game through its steps; expected is what ShownBy must read afterwards.
struct Situation {
    const char* name;
    std::function<void(HeadlessGame&)> play;
    Shown expected;
};

void PrintTo(const Situation& c, std::ostream* os) {
    *os << c.name;
}

class Flow : public testing::TestWithParam<Situation> {};

TEST_P(Flow, LeavesTimersPromptAndFileItemsSo) {
    HeadlessGame g;
    GetParam().play(g);
    EXPECT_EQ(ShownBy(g.game), GetParam().expected);
}

void Key(HeadlessGame& g, int code) {
    g.runtime.keyDown(code);
}
// Matches a real keyboard: a lower-case letter's key-down carries the upper-case code, so 'x'
// (120) sends keyDown(88) and then keyPress(120).
void Char(HeadlessGame& g, int code) {
    g.runtime.keyDown(code >= 'a' && code <= 'z' ? code - 32 : code);
    g.runtime.keyPress(code);
}
// Goes through the runtime, so a greyed item does nothing, as PauseAtStartUpIsGreyedAndDoesNothing
// checks.
void Menu(HeadlessGame& g, MenuId item) {
    g.runtime.menu(g.game.menu(item));
}
// One tick of the ball with nothing to hit: it enables File > Pause.
void Tick(HeadlessGame& g) {
    g.runtime.fire(g.game.tmrBall);
}
// Simulates another window taking the focus.
void LookAway(HeadlessGame& g) {
    g.runtime.focusLost();
}

// Each expected value reads in order: ball, blink, prompt, Pause, Resume.
const Situation kSituations[] = {
    {"AtStartUp", [](HeadlessGame&) {}, {false, true, true, false, false}},
    {"UpStartsFromThePrompt",
     [](HeadlessGame& g) { Key(g, kUp); },
     {true, false, false, false, false}},
    {"ACharacterStartsFromThePrompt",
     [](HeadlessGame& g) { Char(g, 'x'); },
     {true, false, false, false, false}},
    {"ArrowsDoNotStart",
     [](HeadlessGame& g) {
         Key(g, kLeft);
         Key(g, kRight);
         Key(g, kDown);
     },
     {false, true, true, false, false}},
    {"PauseAtStartUpIsGreyedAndDoesNothing",
     [](HeadlessGame& g) { Menu(g, "mnuFilePause"); },
     {false, true, true, false, false}},
    {"UpPausesARunningGame",
     [](HeadlessGame& g) {
         // The first Up starts the game and the second pauses it. Both File items stay greyed
         // because only a tick enables Pause.
         Key(g, kUp);
         Key(g, kUp);
     },
     {false, false, false, false, false}},
    {"UpTwiceMorePausesAndResumesWithThePromptHidden",
     [](HeadlessGame& g) {
         Key(g, kUp);
         Key(g, kUp);
         Key(g, kUp);
     },
     {true, false, false, false, false}},
    {"TheFirstTickEnablesPause",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
     },
     {true, false, false, true, false}},
    {"PauseStopsTheBallAndEnablesResume",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFilePause");
     },
     {false, false, false, false, true}},
    {"ResumeStartsTheBallAndEnablesPause",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFilePause");
         Menu(g, "mnuFileResume");
     },
     {true, false, false, true, false}},
    {"ACharacterResumesWithoutTouchingTheFileItems",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFilePause");
         Char(g, 'y');
     },
     {true, false, false, false, true}},
    {"UpResumesWithoutTouchingTheFileItems",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFilePause");
         Key(g, kUp);
     },
     {true, false, false, false, true}},
    {"PauseAfterUpHasPausedResumesTheGame",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Key(g, kUp);
         Menu(g, "mnuFilePause");
     },
     {true, false, false, false, true}},
    {"NewGameReturnsToThePromptWithPauseStillEnabled",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFileNewGame");
     },
     {false, true, true, true, false}},
    {"PauseAtThePromptRunsTheBallWhileThePromptBlinks",
     [](HeadlessGame& g) {
         // After New Game, Pause stays enabled at the prompt. Choosing it starts the ball while
         // the prompt keeps blinking.
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFileNewGame");
         Menu(g, "mnuFilePause");
     },
     {true, true, true, false, true}},
    {"ResumeAtThePromptRunsTheBallWhileThePromptBlinks",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFilePause");
         Menu(g, "mnuFileNewGame");
         Menu(g, "mnuFileResume");
     },
     {true, true, true, true, false}},
    {"UpThenDismissesThePromptAndPauses",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFileNewGame");
         Menu(g, "mnuFilePause");
         // Up here both hides the prompt and stops the ball the Pause item had started.
         Key(g, kUp);
     },
     {false, false, false, false, true}},
    // Another window takes the focus: a moving ball stops as File > Pause stops it, and nothing
    // else changes.
    {"LookingAwayAtThePromptChangesNothing",
     [](HeadlessGame& g) { LookAway(g); },
     {false, true, true, false, false}},
    {"LookingAwayDuringPlayPauses",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         LookAway(g);
     },
     {false, false, false, false, true}},
    {"LookingAwayBeforeTheFirstTickPausesToo",
     [](HeadlessGame& g) {
         Char(g, 'x');
         LookAway(g);
     },
     {false, false, false, false, true}},
    {"LookingAwayTwiceStaysPaused",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         LookAway(g);
         LookAway(g);
     },
     {false, false, false, false, true}},
    {"LookingAwayAfterUpPausedChangesNothing",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         // Up pauses without touching the File items, so Pause is still enabled and looking away
         // finds nothing to stop.
         Key(g, kUp);
         LookAway(g);
     },
     {false, false, false, true, false}},
    {"AKeyResumesAfterLookingAway",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         LookAway(g);
         Char(g, 'y');
     },
     {true, false, false, false, true}},
    {"LookingAwayStopsABallRunningAtThePrompt",
     [](HeadlessGame& g) {
         Char(g, 'x');
         Tick(g);
         Menu(g, "mnuFileNewGame");
         Menu(g, "mnuFilePause");
         LookAway(g);
     },
     {false, true, true, false, true}},
};

INSTANTIATE_TEST_SUITE_P(Keys, Flow, testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

// Space, Enter, Escape, a digit, letters of both cases and a character beyond ASCII.
TEST(Keys, EveryCharacterStartsTheGame) {
    // Each character gets a fresh game, so every one of them starts from the prompt.
    for (int c : {32, 13, 27, 55, 97, 90, 0xE9}) {
        HeadlessGame g;
        g.runtime.keyPress(c);
        EXPECT_TRUE(g.game.tmrBall.Enabled.get()) << c;
        EXPECT_FALSE(g.game.lblStart.Visible) << c;
    }
}

// The prompt shows for 250 ms and hides for 250 ms, until a key stops the blink for good.
TEST(Prompt, BlinksEvery250MsUntilAKeyStopsIt) {
    HeadlessGame g;
    std::string seen;
    // Samples at 125, 250, 375 and 500 ms. The prompt is shown until the first flip at 250, hidden
    // until the flip at 500, then shown again.
    for (int i = 0; i < 4; ++i) {
        g.runtime.advance(125);
        seen += g.game.lblStart.Visible ? 'S' : '-';
    }
    EXPECT_EQ(seen, "S--S");

    // The first Up starts the game and the second pauses it; the blink timer is still unscheduled
    // even though the game is paused.
    g.runtime.keyDown(kUp);
    g.runtime.keyDown(kUp);
    EXPECT_FALSE(g.game.lblStart.Visible);
    EXPECT_EQ(g.runtime.scheduler().dueTime(g.game.tmrStart), std::nullopt);
}

// Called directly, without the scheduler, the handler alone toggles lblStart.Visible.
TEST(Prompt, ItsHandlerFlipsThePromptEachTime) {
    HeadlessGame g;
    g.game.tmrStart_Timer();
    EXPECT_FALSE(g.game.lblStart.Visible);
    g.game.tmrStart_Timer();
    EXPECT_TRUE(g.game.lblStart.Visible);
}

// File > Exit asks nothing, also in the middle of a game, and no event reaches the window after.
TEST(Exit, EndsTheProgramAtOnce) {
    HeadlessGame g;
    Reach(g, From::Running);
    g.tick(3);
    // true means the runtime delivered the menu choice; "end" is the only line the game recorded.
    EXPECT_TRUE(g.runtime.menu(g.game.menu("mnuFileExit")));
    EXPECT_TRUE(g.runtime.ended());
    EXPECT_THAT(g.lines, testing::ElementsAre("end"));
    const float left = g.game.shpBall.Left;
    // After the end, keyDown and fire report that nothing was delivered.
    EXPECT_FALSE(g.runtime.keyDown(kUp));
    EXPECT_FALSE(g.runtime.fire(g.game.tmrBall));
    g.runtime.advance(1000);
    // tmrBall keeps its Enabled flag, yet a second of time moves the ball nowhere, so no tick ran
    // after the end.
    EXPECT_TRUE(g.game.tmrBall.Enabled.get());
    EXPECT_EQ(g.game.shpBall.Left, left);
}

}  // namespace
