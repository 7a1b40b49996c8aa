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
    std::function<void()> whileBoxOpen;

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
        if (whileBoxOpen) {
            whileBoxOpen();
        }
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
    Recorder& recorder() { return recorder_; }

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
// the game resumed, About read, a cheat typed, a new game, and File > Exit. `between` is told
// of each moment between the player's steps.
void Play(RecordedGame& g, const std::function<void(long t)>& between = {}) {
    Runtime& r = g.runtime();
    g.at(300);
    r.keyDown(32);
    r.keyPress(32);
    for (long t = 400; t < 11'000 && !r.ended(); t += 130) {
        g.at(t);
        if (between) {
            between(t);
        }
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

// The driver's last `state` line after playing `record`; empty with the error when it refuses.
std::string LastStateOfDriver(const std::string& record, bool* ended = nullptr) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(out);
    std::istringstream in(record);
    if (driver.run(in, err) != 0) {
        ADD_FAILURE() << err.str();
        return {};
    }
    // Every tick the driver ran came from a `timer` line: its own clock fired none.
    EXPECT_EQ(driver.runtime().timerEventsRun(), 0);
    if (ended != nullptr) {
        *ended = driver.ended();
    }
    std::string last;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
        if (line.rfind("state ", 0) == 0) {
            last = line;
        }
    }
    return last;
}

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

    bool ended = false;
    EXPECT_EQ("# " + LastStateOfDriver(g.record(), &ended), lines[lines.size() - 2]);
    EXPECT_TRUE(ended);
}

// A record saved midway, as the page saves one: what was written so far and the closing lines of
// the moment. The driver plays each to the window's state at that moment, and saving leaves the
// record that goes on untouched.
TEST_P(Recording, SavedMidwayPlaysAgainToTheStateOfThatMoment) {
    struct Saved {
        std::string when;
        std::string record;
        std::string state;  // the window's, read apart from the recorder; empty inside a box
    };
    std::vector<Saved> saves;
    RecordedGame g(GetParam());
    const auto save = [&](std::string when, bool inBox) {
        std::string record = g.record();
        for (const std::string& line : g.recorder().closingLines()) {
            record += line + '\n';
        }
        saves.push_back({std::move(when), std::move(record),
                         inBox ? "" : StateJson(WindowNames(g.game()), g.game())});
    };
    save("at the start", false);
    g.runtime().whileBoxOpen = [&] { save("while a box is open", true); };
    Play(g, [&](long t) {
        if (t == 2'480 || t == 5'210 || t == 9'900) {
            save("at " + std::to_string(t) + " ms", false);
        }
    });
    ASSERT_TRUE(g.runtime().ended());
    EXPECT_TRUE(g.recorder().closingLines().empty());
    save("after the end", false);

    RecordedGame unsaved(GetParam());
    Play(unsaved);
    EXPECT_EQ(g.record(), unsaved.record());

    ASSERT_GE(saves.size(), 6u);
    for (const Saved& saved : saves) {
        SCOPED_TRACE(saved.when);
        const std::size_t comment = saved.record.rfind("\n# state ");
        ASSERT_NE(comment, std::string::npos);
        const std::string told =
            saved.record.substr(comment + 3, saved.record.find('\n', comment + 1) - comment - 3);
        bool ended = false;
        EXPECT_EQ(LastStateOfDriver(saved.record, &ended), told);
        if (!saved.state.empty()) {
            EXPECT_EQ(told, "state " + saved.state);
        }
        EXPECT_EQ(ended, saved.when == "after the end");
    }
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
