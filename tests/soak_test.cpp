// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "playfield/menus.h"
#include "runtime/caption_number.h"
#include "support/headless_game.h"

// A long game on the headless runtime, played through every mode, difficulty and level and
// through game overs, with the state checked after every tick. KRELLIX_SOAK_TICKS sets the
// length; `make bench` plays ten million ticks, `make test` the default below.

namespace {

constexpr long kDefaultTicks = 200'000;
constexpr int kLeft = 37;
constexpr int kRight = 39;

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer holds freed memory back for a while, so the resident size grows by
// design there; its leak checker covers that build instead.
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

long SoakTicks() {
    const char* text = std::getenv("KRELLIX_SOAK_TICKS");
    return text != nullptr ? std::atol(text) : kDefaultTicks;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

struct Place {
    Shape* block;
    float left;
    float top;
};

// Where each block stands while it is in play.
std::vector<Place> HomePlaces(KrellixVorn& g) {
    std::vector<Place> places;
    const auto blocks = Blocks(g);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        places.push_back({blocks[i], kBlockPlaces[i].left, kBlockPlaces[i].top});
    }
    return places;
}

// The player. Most of the time it catches the ball, some ticks late by a chosen number so the
// ball's path changes from rally to rally; in some games it stops catching once the level is
// high enough, to run out of lives.
class Player {
public:
    explicit Player(HeadlessGame& g) : g_(g) {}

    void newGame(long gameNumber) {
        game_ = gameNumber;
        // Leisure games end by missing at a level between 2 and 5; every third game is
        // Progressive and is played to its end after level 15.
        progressive_ = gameNumber % 3 == 2;
        missFromLevel_ = progressive_ ? 1'000 : 2 + static_cast<double>(gameNumber % 4);
    }
    bool progressive() const { return progressive_; }

    // Keys for the tick to come.
    void steer() {
        KrellixVorn& k = g_.game;
        const float ballLeft = k.shpBall.Left;
        const float ballBottom = k.shpBall.Top + k.shpBall.Height;
        const bool sinking = k.blnBallDown && ballBottom + 14 >= k.shpBlocker.Top;
        if (!k.blnBallDown) {
            late_ = -1;
        } else if (sinking && late_ < 0) {
            seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
            late_ = static_cast<int>((seed_ >> 33) % 7);  // 0 to 3 most of the time
            late_ = late_ > 3 ? 0 : late_;
        }
        const bool missing = CaptionToNumber(k.lblLevel2.Caption) >= missFromLevel_;
        bool catchNow = !missing && (!sinking || late_ == 0);
        if (sinking && late_ > 0) {
            --late_;
        }
        // Under the ball, or as far from it as the playfield allows.
        const float ballCentre = ballLeft + k.shpBall.Width / 2;
        float target = ballCentre - k.shpBlocker.Width / 2;
        if (!catchNow) {
            target = ballCentre < 248 ? 400 : 8;
        }
        for (int step = 0; step < 20; ++step) {
            const float gap = target - k.shpBlocker.Left;
            if (std::abs(gap) <= 12) {
                break;
            }
            const float before = k.shpBlocker.Left;
            g_.runtime.keyDown(gap < 0 ? kLeft : kRight);
            if (k.shpBlocker.Left == before) {
                break;
            }
        }
    }

private:
    HeadlessGame& g_;
    long game_ = 0;
    bool progressive_ = false;
    double missFromLevel_ = 0;
    int late_ = -1;
    std::uint64_t seed_ = 0x5eed;
};

struct Coverage {
    long ticks = 0;
    long games = 0;
    long gameOvers = 0;
    long progressiveEnds = 0;
    double highestLeisureLevel = 0;
    double highestProgressiveLevel = 0;
};

TEST(Soak, EveryTickLeavesAWholeGame) {
    const long wanted = SoakTicks();
    HeadlessGame g;
    KrellixVorn& k = g.game;
    Player player(g);
    Coverage seen;
    std::string fault;
    double level = 1;
    const std::vector<Place> homes = HomePlaces(k);
    MenuItem* difficulties[] = {
        &k.menu("mnuSettingsDifficultyEasy"), &k.menu("mnuSettingsDifficultyMedium"),
        &k.menu("mnuSettingsDifficultyHard"), &k.menu("mnuSettingsDifficultyInsane")};

    const auto checkTick = [&] {
        const double lives = CaptionToNumber(k.lblLives2.Caption);
        const double score = CaptionToNumber(k.lblScore2.Caption);
        const double nowLevel = CaptionToNumber(k.lblLevel2.Caption);
        bool newGame = false;
        for (const std::string& line : g.lines) {
            if (line.find("\"yesno\"") != std::string::npos) {
                newGame = true;
                ++seen.gameOvers;
                seen.progressiveEnds += player.progressive() && level >= 15 ? 1 : 0;
            }
        }
        g.lines.clear();
        if (lives < 0) {
            fault = "lives fell to " + k.lblLives2.Caption;
        } else if (std::fmod(score, 100) != 0) {
            fault = "the score " + k.lblScore2.Caption + " is not a multiple of 100";
        } else if (newGame ? nowLevel != 1 : nowLevel < level) {
            fault = "the level went from " + NumberToCaption(level) + " to " + k.lblLevel2.Caption;
        }
        for (const Place& home : homes) {
            const Shape& b = *home.block;
            const bool inPlace = b.Visible && b.Left == home.left && b.Top == home.top &&
                                 b.Width == 97 && b.Height == 25;
            const bool parked = !b.Visible && b.Left == 570;
            if (!inPlace && !parked) {
                fault = std::string(b.Name) + " is neither in its place nor parked";
            }
        }
        level = nowLevel;
        auto& highest =
            player.progressive() ? seen.highestProgressiveLevel : seen.highestLeisureLevel;
        highest = std::max(highest, nowLevel);
        ++seen.ticks;
    };
    g.runtime.setTimerObserver([&](Timer& timer) {
        if (&timer == &k.tmrBall) {
            checkTick();
        }
    });

    long memoryAfterWarmUp = 0;
    long gameOversSeen = -1;
    while (seen.ticks < wanted && fault.empty() && !g.runtime.ended()) {
        if (seen.gameOvers != gameOversSeen) {
            // A new game: choose its mode and pace, which leave it at the prompt.
            gameOversSeen = seen.gameOvers;
            player.newGame(seen.games++);
            if (player.progressive()) {
                g.runtime.menu(k.menu("mnuSettingsGameModeProgressive"));
            } else {
                g.runtime.menu(k.menu("mnuSettingsGameModeLeisure"));
                g.runtime.menu(*difficulties[seen.games % 4]);
            }
            level = CaptionToNumber(k.lblLevel2.Caption);
        }
        if (!k.tmrBall.Enabled) {
            g.runtime.keyPress(' ');  // from the prompt, after a level or a difficulty change
        }
        player.steer();
        g.runtime.advance(k.tmrBall.Interval);
        if (memoryAfterWarmUp == 0 && seen.ticks >= wanted / 10) {
            memoryAfterWarmUp = ResidentKiB();
        }
    }
    const long memoryAtEnd = ResidentKiB();

    ASSERT_EQ(fault, "") << "after tick " << seen.ticks;
    EXPECT_FALSE(g.runtime.ended());
    EXPECT_EQ(seen.ticks, wanted);
    if (kMeasureMemory) {
        EXPECT_LE(memoryAtEnd - memoryAfterWarmUp, 1024) << "resident memory grew (KiB)";
    }
    std::printf(
        "soak: %ld ticks, %ld games, %ld game overs, %ld Progressive games played to the end, "
        "Leisure up to level %g, Progressive up to level %g, resident %ld KiB -> %ld KiB\n",
        seen.ticks, seen.games, seen.gameOvers, seen.progressiveEnds, seen.highestLeisureLevel,
        seen.highestProgressiveLevel, memoryAfterWarmUp, memoryAtEnd);
    // The run went where it was meant to: through levels and game overs in both modes.
    EXPECT_GE(seen.gameOvers, 3);
    EXPECT_GE(seen.highestLeisureLevel, 3);
    EXPECT_GE(seen.highestProgressiveLevel, 3);
}

}  // namespace
