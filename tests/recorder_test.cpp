// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "playfield/krellix_vorn.h"
#include "playfield/state_json.h"
#include "replay/script_driver.h"
#include "runtime/recorder.h"
#include "runtime/runtime.h"

// A game recorded on a runtime whose clock is a real one's: wake-ups come late by odd fractions
// of a millisecond, a stall drops ticks by the catch-up rule, boxes stay open for seconds, and
// the player's events fall between milliseconds. The driver, given the record, must play the
// very same game: the same last state, and not one timer event of its own.

namespace {

using Nanos = TimerScheduler::Nanos;
constexpr Nanos kMs = TimerScheduler::kMillisecond;

struct Clockwork {
    const char* name;
    std::function<Nanos(long wake)> late;  // how late the wake-up numbered `wake` comes
    Nanos boxOpen;                         // how long every box stays open
};

void PrintTo(const Clockwork& c, std::ostream* os) {
    *os << c.name;
}

class RealClockRuntime : public Runtime {
public:
    Nanos clock = 123'457;  // the window opens a little after the clock's start
    std::optional<Nanos> plannedWake;
    Nanos boxOpen = 0;

    void attach(HostWindow& window) { attachWindow(window); }
    void Beep() override {}

protected:
    Nanos now() const override { return clock; }
    void planWakeAfter(std::optional<Nanos> wait) override {
        plannedWake = wait ? std::optional<Nanos>(clock + *wait) : std::nullopt;
    }
    int showBox(const std::string&, MsgBoxButtons buttons,
                const std::optional<std::string>&) override {
        clock += boxOpen;
        return buttons == MsgBoxButtons::YesNo ? vbYes : vbOK;
    }
    void programEnded() override {}
};

class RecordedGame {
public:
    explicit RecordedGame(const Clockwork& clockwork) : clockwork_(clockwork) {
        runtime_.boxOpen = clockwork.boxOpen;
        runtime_.setObserver(&recorder_);
        runtime_.attach(game_);
        game_.load();
    }

    // Moves the clock to `ms` (and a stray fraction), waking late as the clockwork says.
    void at(long ms) {
        const Nanos until = ms * kMs + 370'011;
        while (runtime_.plannedWake && !runtime_.ended()) {
            const Nanos woken = *runtime_.plannedWake + clockwork_.late(wakes_);
            if (woken > until) {
                break;
            }
            ++wakes_;
            runtime_.clock = std::max(runtime_.clock, woken);
            runtime_.wake();
        }
        runtime_.clock = std::max(runtime_.clock, until);
    }

    RealClockRuntime& runtime() { return runtime_; }
    KrellixVorn& game() { return game_; }
    MenuItem& menu(const char* name) { return *WindowNames(game_).menu(name); }
    std::string record() const {
        std::string text;
        for (const std::string& line : lines_) {
            text += line + '\n';
        }
        return text;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    Clockwork clockwork_;
    std::vector<std::string> lines_;
    RealClockRuntime runtime_;
    KrellixVorn game_{runtime_};
    Recorder recorder_{[this](std::string_view line) {
                           lines_.emplace_back(line);
                           return true;
                       },
                       [this] { return StateJson(WindowNames(game_), game_); }};
    long wakes_ = 0;
};

// Twelve seconds of a player: started, the paddle kept going, Hard chosen, the focus lost and
// the game resumed, About read, a cheat typed, a new game, and File > Exit.
void Play(RecordedGame& g) {
    Runtime& r = g.runtime();
    g.at(300);
    r.keyDown(32);
    r.keyPress(32);
    for (long t = 400; t < 11'000 && !r.ended(); t += 130) {
        g.at(t);
        r.keyDown((t / 130) % 7 < 3 ? 37 : 39);
        switch (t) {
            case 2'350:
                r.click(g.menu("mnuSettingsDifficultyHard"));
                break;
            case 2'480:
                r.keyPress(32);
                break;
            case 3'520:
                r.focusLost();
                break;
            case 3'780:
                r.keyDown(38);
                break;
            case 4'690:
                r.click(g.menu("mnuHelpAbout"));
                break;
            case 5'080:
                r.click(g.menu("mnuSettingsCheats"));
                r.clickTextBox();
                for (const char* text : {"v", "vu", "vum", "vumb", "vumbo"}) {
                    r.textEdited(text);
                }
                r.keyPress(32);
                break;
            case 8'070:
                r.click(g.menu("mnuFileNewGame"));
                r.keyPress(32);
                break;
            default:
                break;
        }
    }
    g.at(11'000);
    r.click(g.menu("mnuFileExit"));
}

class Recording : public testing::TestWithParam<Clockwork> {};

TEST_P(Recording, PlaysAgainInTheDriverToTheWindowsOwnLastState) {
    RecordedGame g(GetParam());
    Play(g);
    ASSERT_TRUE(g.runtime().ended());
    const std::vector<std::string>& lines = g.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "state");
    ASSERT_EQ(lines[lines.size() - 2].rfind("# state {", 0), 0u);
    EXPECT_EQ(lines.back(), "menu mnuFileExit");
    const long timerLines = std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("timer ", 0) == 0; });
    EXPECT_EQ(timerLines, g.runtime().timerEventsRun());

    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(out);
    std::istringstream in(g.record());
    ASSERT_EQ(driver.run(in, err), 0) << err.str();
    EXPECT_TRUE(driver.ended());
    // Every tick the driver ran came from a `timer` line: its own clock fired none.
    EXPECT_EQ(driver.runtime().timerEventsRun(), 0);
    std::string last;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
        if (line.rfind("state ", 0) == 0) {
            last = line;
        }
    }
    EXPECT_EQ("# " + last, lines[lines.size() - 2]);
}

INSTANTIATE_TEST_SUITE_P(
    RealClocks, Recording,
    testing::Values(
        Clockwork{"OnTime", [](long) { return Nanos{0}; }, 0},
        Clockwork{"LateByFractions", [](long wake) { return (wake * 7'919'333) % (9 * kMs); }, 0},
        Clockwork{"AStallDropsTicks",
                  [](long wake) { return wake % 90 == 40 ? 700 * kMs : (wake % 3) * 1'234'567; },
                  0},
        Clockwork{"BoxesOpenForSeconds", [](long wake) { return (wake % 5) * 2'345'678; },
                  2'600 * kMs}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
