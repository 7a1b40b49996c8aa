// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

using Item = const char*;  // a menu item's name

// The four difficulty items in menu order; ExpectOnlyChecked and the loops below walk every one of
// them, so an item added to the menu must be added here too.
constexpr Item kDifficulties[] = {
    "mnuSettingsDifficultyEasy",
    "mnuSettingsDifficultyMedium",
    "mnuSettingsDifficultyHard",
    "mnuSettingsDifficultyInsane",
};

// One difficulty under test: a name for the failure trace, its menu item, and the tmrBall interval
// in milliseconds that choosing it must set.
struct Difficulty {
    const char* name;
    Item item;
    int interval;
};

// The pace each item must give: Easy 55, Medium 45, Hard 25 and Insane 15 ms per tick; Medium's 45
// is also the interval a new game runs at.
const Difficulty kPaces[] = {
    {"Easy", "mnuSettingsDifficultyEasy", 55},
    {"Medium", "mnuSettingsDifficultyMedium", 45},
    {"Hard", "mnuSettingsDifficultyHard", 25},
    {"Insane", "mnuSettingsDifficultyInsane", 15},
};

// Passes when `chosen` is the only checked item of the four; if `chosen` names none of them, every
// item must be unchecked.
void ExpectOnlyChecked(KrellixVorn& g, Item chosen) {
    for (Item item : kDifficulties) {
        SCOPED_TRACE(item);
        // Comparing through string_view compares characters, not pointers, so `chosen` may be any
        // buffer holding the same name.
        EXPECT_EQ(MenuNamed(g, item).Checked, std::string_view(item) == chosen);
    }
}

// Starts or resumes the game and checks that the next tick comes exactly `interval` ms later.
void ExpectTicksEvery(HeadlessGame& g, int interval) {
    // The space key starts or resumes the ball before any time passes, so the tick count starts
    // from this moment.
    g.runtime.keyPress(' ');
    const float left = g.game.shpBall.Left;
    // One millisecond short of the interval the ball must not have moved; the next millisecond
    // brings the tick and 5 pixels. For Hard that is no move after 24 ms, then Left + 5 at 25 ms.
    g.runtime.advance(interval - 1);
    EXPECT_EQ(g.game.shpBall.Left, left);
    g.runtime.advance(1);
    EXPECT_EQ(g.game.shpBall.Left, left + 5);
}

// A game in progress: running, one tick played, some score.
void Playing(HeadlessGame& g) {
    g.runtime.keyPress(' ');
    // At the starting 45 ms interval this plays exactly one tick, moving the ball from Left 144 to
    // 149.
    g.runtime.advance(45);
    // Captions other than a fresh game's "0", "3" and "1", so a test can tell whether a handler
    // reset the game or left it standing.
    g.game.lblScore2.Caption = "800";
    g.game.lblLives2.Caption = "2";
    g.game.lblLevel2.Caption = "3";
}

}  // namespace

// Choosing a difficulty during play only sets the period and pauses; the game goes on from
// where it stood at the new pace.
TEST(Difficulty, SetsThePaceAndPauses) {
    for (const Difficulty& d : kPaces) {
        SCOPED_TRACE(d.name);
        HeadlessGame g;
        Playing(g);
        // Every item is checked first, so the handler must clear the other three and not only
        // check its own.
        for (Item item : kDifficulties) {
            MenuNamed(g.game, item).Checked = true;
        }
        // menu reports whether the click reached a handler; later tests expect false for a greyed
        // item.
        ASSERT_TRUE(g.runtime.menu(MenuNamed(g.game, d.item)));

        ExpectOnlyChecked(g.game, d.item);
        EXPECT_EQ(g.game.tmrBall.Interval, d.interval);
        EXPECT_FALSE(g.game.tmrBall.Enabled);
        // The ball stays where the single tick of Playing left it, so the handler neither resets
        // nor moves it.
        EXPECT_EQ(g.game.shpBall.Left, 149);
        EXPECT_EQ(g.game.shpBall.Top, 206);
        EXPECT_EQ(g.game.lblScore2.Caption, "800");
        EXPECT_EQ(g.game.lblLives2.Caption, "2");
        EXPECT_EQ(g.game.lblLevel2.Caption, "3");
        // With tmrBall stopped, 500 ms pass without a tick; the game stays paused until the space
        // key in ExpectTicksEvery resumes it at the new pace.
        g.runtime.advance(500);
        EXPECT_EQ(g.game.shpBall.Left, 149);
        ExpectTicksEvery(g, d.interval);
    }
}

// A new game always runs at 45 ms, whatever the menu shows.
TEST(Difficulty, NewGameRunsAt45KeepingTheMark) {
    for (const Difficulty& d : kPaces) {
        SCOPED_TRACE(d.name);
        HeadlessGame g;
        // Chosen before any game runs; the return value is not checked here, only the check mark
        // and pace that follow.
        g.runtime.menu(MenuNamed(g.game, d.item));
        // The new game must write 45 into the interval even when the checked item, such as Insane
        // at 15, says otherwise, and leave the check mark as it was.
        g.runtime.menu(g.game.menu("mnuFileNewGame"));
        EXPECT_EQ(g.game.tmrBall.Interval, 45);
        ExpectOnlyChecked(g.game, d.item);
        ExpectTicksEvery(g, 45);
    }
}

// Once Progressive has been chosen the difficulties stay greyed, also back in Leisure, and a
// click on them reaches no handler.
TEST(GameMode, ProgressiveGreysTheDifficultiesForTheRestOfTheRun) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    // Hard sets 25 ms before play starts; the expectation of 45 after Progressive shows that
    // choosing a mode resets the pace.
    g.runtime.menu(k.menu("mnuSettingsDifficultyHard"));
    Playing(g);

    // Choosing Progressive starts a new game: score back to "0", tmrBall stopped and tmrStart
    // running again.
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsGameModeProgressive")));
    EXPECT_FALSE(k.menu("mnuSettingsGameModeLeisure").Checked);
    EXPECT_TRUE(k.menu("mnuSettingsGameModeProgressive").Checked);
    // The high score items follow the mode items: whichever mode is checked, its high score entry
    // is checked as well.
    EXPECT_FALSE(k.menu("mnuFileHighScoreLeisure").Checked);
    EXPECT_TRUE(k.menu("mnuFileHighScoreProgressive").Checked);
    for (Item item : kDifficulties) {
        EXPECT_FALSE(MenuNamed(k, item).Enabled) << MenuNamed(k, item).Name;
    }
    ExpectOnlyChecked(k, "mnuSettingsDifficultyHard");
    EXPECT_EQ(k.lblScore2.Caption, "0");
    EXPECT_EQ(k.tmrBall.Interval, 45);
    EXPECT_FALSE(k.tmrBall.Enabled);
    EXPECT_TRUE(k.tmrStart.Enabled);
    // A greyed item takes no click: menu returns false and the interval stays 45 rather than
    // Easy's 55.
    EXPECT_FALSE(g.runtime.menu(k.menu("mnuSettingsDifficultyEasy")));
    EXPECT_EQ(k.tmrBall.Interval, 45);

    // Going back to Leisure checks it and its high score item but leaves the difficulties greyed;
    // each of the four clicks must reach no handler.
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsGameModeLeisure")));
    EXPECT_TRUE(k.menu("mnuSettingsGameModeLeisure").Checked);
    EXPECT_FALSE(k.menu("mnuSettingsGameModeProgressive").Checked);
    EXPECT_TRUE(k.menu("mnuFileHighScoreLeisure").Checked);
    EXPECT_FALSE(k.menu("mnuFileHighScoreProgressive").Checked);
    for (Item item : kDifficulties) {
        EXPECT_FALSE(MenuNamed(k, item).Enabled) << MenuNamed(k, item).Name;
        EXPECT_FALSE(g.runtime.menu(MenuNamed(k, item)));
    }
    ExpectOnlyChecked(k, "mnuSettingsDifficultyHard");
    EXPECT_EQ(k.tmrBall.Interval, 45);
}

// A mode item starts a new game even when its mode is already the checked one.
TEST(GameMode, ChoosingAModeStartsANewGame) {
    // `first` picks the mode before play starts, `second` is clicked during play; `progressive` is
    // the mode that must end up checked.
    struct Case {
        const char* name;
        Item first, second;
        bool progressive;
    };
    const Case cases[] = {
        {"Leisure while Leisure", "mnuSettingsGameModeLeisure", "mnuSettingsGameModeLeisure",
         false},
        {"Progressive while Progressive", "mnuSettingsGameModeProgressive",
         "mnuSettingsGameModeProgressive", true},
        {"Leisure after Progressive", "mnuSettingsGameModeProgressive",
         "mnuSettingsGameModeLeisure", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        KrellixVorn& k = g.game;
        g.runtime.menu(MenuNamed(k, c.first));
        Playing(g);
        // 39 is no difficulty's interval, so finding 45 afterwards shows that the mode handler
        // itself wrote it.
        k.tmrBall.Interval = 39;
        ASSERT_TRUE(g.runtime.menu(MenuNamed(k, c.second)));
        EXPECT_EQ(k.lblScore2.Caption, "0");
        EXPECT_EQ(k.lblLives2.Caption, "3");
        EXPECT_EQ(k.lblLevel2.Caption, "1");
        // 144 is the ball's starting Left, one tick back from the 149 that Playing left.
        EXPECT_EQ(k.shpBall.Left, 144);
        EXPECT_EQ(k.tmrBall.Interval, 45);
        EXPECT_FALSE(k.tmrBall.Enabled);
        // lblStart is shown again, as after any new game, waiting for the player to start.
        EXPECT_TRUE(k.lblStart.Visible);
        EXPECT_EQ(k.menu("mnuSettingsGameModeProgressive").Checked, c.progressive);
        EXPECT_EQ(k.menu("mnuSettingsGameModeLeisure").Checked, !c.progressive);
    }
}
