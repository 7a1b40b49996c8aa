// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/accessible.h"
#include "support/headless_game.h"

// What a screen reader reads of the game's drawn controls, and what it is told of as play goes.

namespace {

using testing::ElementsAre;

// Keeps only each control's spoken name, in reading order, so a whole reading can be compared at
// once with ElementsAre or EXPECT_EQ; roles and visibility are dropped.
std::vector<std::string> Names(const std::vector<AccessibleControl>& controls) {
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const AccessibleControl& c : controls) {
        names.push_back(c.name);
    }
    return names;
}

// A fresh game reads the playfield first, then every label in layout order, hidden bonus messages
// included; a value is read joined to its label's caption, so setting lblScore2 to 1200 turns the
// ninth entry, index 8, into "Score 1200".
TEST(Accessible, EveryLabelAndThePlayfieldInLayoutOrder) {
    HeadlessGame g;
    EXPECT_THAT(
        Names(ReadingOrder(g.game)),
        ElementsAre("Playfield", "Krellix", "Vorn", "BONUS 1000 POINTS!", "GAINED EXTRA LIFE!",
                    "Level", "Level 1", "Score", "Score 0", "Press ANY KEY to Start", "Lives",
                    "Lives 3", KrellixVorn::kCreditLine));
    g.game.lblScore2.Caption = "1200";
    const auto read = ReadingOrder(g.game);
    EXPECT_EQ(read[8].name, "Score 1200");
    EXPECT_FALSE(read[3].visible);  // the bonus message waits hidden
}

// At a pace a screen reader can speak: a value told a moment ago waits, and its latest caption
// is told when its gap is over; a message is told at once; a blinking prompt is told once.
TEST(Accessible, AnnouncesWhatAppearsAndWhatChanges) {
    // One moment of play: the change is made at time at, then the announcer looks; announced is
    // all it must say at that look, and heldUntil is when a held value falls due, or empty when
    // nothing waits.
    struct Step {
        const char* what;
        long long at;  // ms
        std::function<void(KrellixVorn&)> play;
        std::vector<std::string> announced;
        std::optional<long long> heldUntil;
    };
    // Score 100 at 1200 is told at once; 200 at 1300 falls inside its gap, so it is held until
    // 2200, 1000 ms after the last telling, and 300 and then 1300 replace it without moving that
    // time.
    const std::vector<Step> steps = {
        {"the first look",
         0,
         [](KrellixVorn&) {},
         {"Level 1", "Score 0", "Press ANY KEY to Start", "Lives 3"},
         {}},
        {"nothing changed", 100, [](KrellixVorn&) {}, {}, {}},
        {"the prompt blinks off", 250, [](KrellixVorn& k) { k.lblStart.Visible = false; }, {}, {}},
        {"and on again", 500, [](KrellixVorn& k) { k.lblStart.Visible = true; }, {}, {}},
        {"play starts", 600, [](KrellixVorn& k) { k.lblStart.Visible = false; }, {}, {}},
        {"a block struck",
         1200,
         [](KrellixVorn& k) { k.lblScore2.Caption = "100"; },
         {"Score 100"},
         {}},
        {"another at once", 1300, [](KrellixVorn& k) { k.lblScore2.Caption = "200"; }, {}, 2200},
        {"and another", 1500, [](KrellixVorn& k) { k.lblScore2.Caption = "300"; }, {}, 2200},
        {"a bonus: the message at once, the score still waits",
         1600,
         [](KrellixVorn& k) {
             k.lblScore2.Caption = "1300";
             k.lblBonus.Visible = true;
         },
         {"BONUS 1000 POINTS!"},
         2200},
        {"the gap is over: the latest score", 2200, [](KrellixVorn&) {}, {"Score 1300"}, {}},
        {"a life lost", 2300, [](KrellixVorn& k) { k.lblLives2.Caption = "2"; }, {"Lives 2"}, {}},
        {"a new game, long after the prompt hid",
         6000,
         [](KrellixVorn& k) {
             k.lblScore2.Caption = "0";
             k.lblLives2.Caption = "3";
             k.lblBonus.Visible = false;
             k.lblStart.Visible = true;
         },
         {"Score 0", "Press ANY KEY to Start", "Lives 3"},
         {}},
        {"the credit line is never announced",
         6100,
         [](KrellixVorn& k) { k.lblDevelopment.Caption = "x"; },
         {},
         {}},
    };
    HeadlessGame g;
    // One announcer lives through all the steps, because what it holds and when each value was
    // last told carry from one step to the next.
    Announcer announcer;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.play(g.game);
        // Each look is given its step's own time, so the announcer sees times rising from 0 to
        // 6100.
        EXPECT_EQ(Names(announcer.look(g.game, step.at)), step.announced);
        EXPECT_EQ(announcer.heldUntil(), step.heldUntil);
    }
}

}  // namespace
