// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "runtime/caption_number.h"
#include "support/headless_game.h"

// Whole games played through the runtime: a key starts each level, the arrow keys keep the
// blocker under the ball, and the clock runs one tick period at a time. Every tick must leave
// the game in a state play can reach.

namespace {

constexpr int kLeft = 37;
constexpr int kRight = 39;

// The least a level scores: every block in play at its start must go, shpBlock2 for 1000.
double Worth(KrellixVorn& k) {
    double worth = 0;
    for (const Shape* b : Blocks(k)) {
        worth += b->Visible ? (b == &k.shpBlock(2) ? 1000 : 100) : 0;
    }
    return worth;
}

class Player {
public:
    // A lazy player leaves the blocker where it is for one stretch of 250 ticks in six.
    Player(HeadlessGame& g, bool lazy) : g_(g), lazy_(lazy) {}

    // One step of play: start the level if it waits at the prompt, move the blocker towards
    // the ball, let one tick period pass.
    void step() {
        KrellixVorn& k = g_.game;
        if (!k.tmrBall.Enabled) {
            g_.runtime.keyPress(' ');
        }
        const float ballCentre = k.shpBall.Left + k.shpBall.Width / 2;
        const float blockerCentre = k.shpBlocker.Left + k.shpBlocker.Width / 2;
        if (lazy_ && (ticks_ / 250) % 6 == 5) {
            // looking elsewhere
        } else if (ballCentre < blockerCentre - 20) {
            g_.runtime.keyDown(kLeft);
        } else if (ballCentre > blockerCentre + 20) {
            g_.runtime.keyDown(kRight);
        }
        g_.runtime.advance(k.tmrBall.Interval);
        ++ticks_;
    }

    void checkInvariants() {
        KrellixVorn& k = g_.game;
        const double lives = CaptionToNumber(k.lblLives2.Caption);
        const double score = CaptionToNumber(k.lblScore2.Caption);
        const double level = CaptionToNumber(k.lblLevel2.Caption);
        ASSERT_GE(lives, 0) << "tick " << ticks_;
        ASSERT_EQ(std::fmod(score, 100), 0) << "tick " << ticks_;
        if (g_.counts.boxesShown > boxes_) {
            boxes_ = g_.counts.boxesShown;  // a new game after the question
            level_ = 1;
            levelStartScore_ = 0;
            levelWorth_ = Worth(k);
        }
        ASSERT_GE(level, level_) << "tick " << ticks_;
        if (level > level_) {
            ASSERT_GE(score - levelStartScore_, levelWorth_) << "tick " << ticks_;
            levelStartScore_ = score;
            levelWorth_ = Worth(k);
        }
        level_ = level;
        if (k.menu("mnuSettingsGameModeProgressive").Checked) {
            ASSERT_EQ(k.tmrBall.Interval, 45 - 3 * (level - 1)) << "tick " << ticks_;
        }

        const auto blocks = Blocks(k);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Shape& b = *blocks[i];
            if (b.Visible) {
                ASSERT_EQ(b.Left, kBlockPlaces[i].left) << b.Name << " tick " << ticks_;
                ASSERT_EQ(b.Top, kBlockPlaces[i].top) << b.Name << " tick " << ticks_;
            } else {
                ASSERT_EQ(b.Left, 570) << b.Name << " tick " << ticks_;
            }
        }
        // A wall turns the ball at most one tick's travel past it: 5 sideways, 14 vertically.
        ASSERT_GE(k.shpBall.Left, 8 - 5) << "tick " << ticks_;
        ASSERT_LE(k.shpBall.Left + k.shpBall.Width, 489 + 5) << "tick " << ticks_;
        ASSERT_GE(k.shpBall.Top, 8 - 14) << "tick " << ticks_;
        ASSERT_LE(k.shpBall.Top + k.shpBall.Height, 425 + 14) << "tick " << ticks_;
        ASSERT_GE(k.shpBlocker.Left, 8) << "tick " << ticks_;
        ASSERT_LE(k.shpBlocker.Left, 400) << "tick " << ticks_;
    }

    double level() const { return level_; }
    long ticks() const { return ticks_; }

private:
    HeadlessGame& g_;
    bool lazy_;
    long boxes_ = 0;
    double level_ = 1;
    double levelStartScore_ = 0;
    double levelWorth_ = 2200;
    long ticks_ = 0;
};

// Plays until the level caption reads `untilLevel`, the program ends or `maxTicks` have run.
void Play(HeadlessGame& g, Player& player, long maxTicks, double untilLevel) {
    while (player.level() < untilLevel && player.ticks() < maxTicks && !g.runtime.ended()) {
        player.step();
        player.checkInvariants();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace

TEST(LongPlay, LeisureLevelsFollowOneAnother) {
    HeadlessGame g;
    Player player(g, false);
    Play(g, player, 100000, 30);
    EXPECT_EQ(g.game.lblLevel2.Caption, "30");
    EXPECT_EQ(g.game.tmrBall.Interval, 45);
    EXPECT_EQ(g.boxes(), 0);
}

// Fifteen levels, each 3 ms faster than the one before; clearing the fifteenth asks the
// question, and No ends the program.
TEST(LongPlay, ProgressiveGameEndsAfterLevel15) {
    HeadlessGame g;
    g.runtime.menu(g.game.menu("mnuSettingsGameModeProgressive"));
    g.runtime.queueAnswer(vbNo);
    Player player(g, false);
    Play(g, player, 100000, 100);
    EXPECT_TRUE(g.runtime.ended());
    EXPECT_EQ(g.game.lblLevel2.Caption, "16");
    EXPECT_EQ(g.game.tmrBall.Interval, 0);
    EXPECT_EQ(g.boxes(), 2);
}

// Letting the ball pass now and then: lost balls, game overs answered Yes, new games.
TEST(LongPlay, CarelessPlayerLosesGamesAndStartsAgain) {
    HeadlessGame g;
    Player player(g, true);
    double highest = 1;
    while (player.ticks() < 30000 && !HasFatalFailure()) {
        Play(g, player, player.ticks() + 500, 1000);
        highest = std::max(highest, CaptionToNumber(g.game.lblLevel2.Caption));
    }
    EXPECT_GE(g.counts.boxesShown, 3);
    EXPECT_GE(highest, 3);
    EXPECT_FALSE(g.runtime.ended());
}
