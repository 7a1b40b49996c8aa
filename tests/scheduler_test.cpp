// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/timer_scheduler.h"
#include "support/headless_game.h"

namespace {

using Nanos = TimerScheduler::Nanos;
// Scheduler time is in Nanos; ms() divides by this and advance() and wakeAt() multiply by it, so
// every time a test writes is in whole milliseconds.
constexpr Nanos kMs = TimerScheduler::kMillisecond;

// The window's three timers as the layout creates them, on a scheduler of their own. Every event
// is logged as "name@ms"; a handler may change the timers or stop the batch.
struct Rig {
    // Each timer takes a name, an interval in milliseconds and whether it starts enabled, so only
    // tmrStart is on at first, and an untouched rig logs tmrStart alone, as in the first case.
    Timer strobe{"tmrStrobe", 100, false};
    Timer ball{"tmrBall", 45, false};
    Timer start{"tmrStart", 250, true};
    TimerScheduler scheduler;
    // Compared as a whole with each Case's events, so an extra, missing or reordered entry fails
    // the case.
    std::vector<std::string> log;
    // Runs after the event is logged; returning false stops the batch (a box, or the end).
    std::function<bool(Rig&, Timer&)> onEvent;

    Rig() {
        // The list order breaks ties between timers due at the same instant
        // (TiesRunStrobeThenBallThenStart depends on it), and the clock starts at 0, so the first
        // tmrStart falls at 250.
        const std::array<Timer*, 3> tieOrder{&strobe, &ball, &start};
        scheduler.attach(tieOrder, 0);
    }

    // Truncates to whole milliseconds; inside a handler it reads the event's due time, which is
    // what the cases' handlers test with ms() == 45 or ms() != 90.
    long ms() const { return static_cast<long>(scheduler.now() / kMs); }

    // With no onEvent set, every event lets the batch go on.
    bool run(Timer& timer) {
        log.push_back(std::string(timer.Name) + "@" + std::to_string(ms()));
        return onEvent ? onEvent(*this, timer) : true;
    }

    // The virtual clock: every event up to now + `ms` is owed.
    void advance(long ms) {
        // The deadline is relative to now(), so successive calls add up: advance(10) and then
        // advance(100) run everything due up to 110.
        scheduler.runUntil(scheduler.now() + ms * kMs, [this](Timer& t) { return run(t); });
    }

    // A wake-up on a real clock that stood still until `ms`: what fell due more than 250 ms
    // before it is dropped.
    void wakeAt(long ms) {
        // The third argument is the cut-off: wakeAt(1000) passes 750, so events due before 750 are
        // dropped and one due exactly at 750 still runs; below 250 ms the cut-off is negative and
        // nothing is dropped.
        scheduler.runUntil(
            ms * kMs, [this](Timer& t) { return run(t); }, (ms - 250) * kMs);
    }
};

// name becomes the test's name suffix, play drives a fresh Rig, and events is the exact log
// expected.
struct Case {
    const char* name;
    std::function<void(Rig&)> play;
    std::vector<std::string> events;
};

// Lets gtest print a failing parameter by its name instead of a byte dump.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerRules : public testing::TestWithParam<Case> {};

TEST_P(SchedulerRules, EventsFallDueWhereTheRulesPutThem) {
    Rig rig;
    // Each parameter gets a new Rig, so no timer state or handler carries over between cases.
    GetParam().play(rig);
    EXPECT_EQ(rig.log, GetParam().events);
}

const Case kCases[] = {
    {"StartTimerFirstDueAtItsInterval",
     [](Rig& r) { r.advance(600); },
     {"tmrStart@250", "tmrStart@500"}},
    {"EnableDueOneIntervalLater",
     [](Rig& r) {
         r.start.Enabled = false;
         r.advance(10);
         // Enabled at 10, tmrBall first falls due at 10 + 45 = 55, then at 100, and the run ends
         // at 110.
         r.ball.Enabled = true;
         r.advance(100);
     },
     {"tmrBall@55", "tmrBall@100"}},
    {"EnablingAgainRestartsTheCount",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Enabled = true;
         r.advance(30);
         // Writing true to a timer that is already on restarts it: due at 30 + 45 = 75 instead of
         // 45, inside the run that ends at 80.
         r.ball.Enabled = true;
         r.advance(50);
     },
     {"tmrBall@75"}},
    {"DisableClearsTheDueTime",
     [](Rig& r) {
         r.ball.Enabled = true;
         r.advance(40);
         r.ball.Enabled = false;
         r.start.Enabled = false;
         r.advance(500);
     },
     {}},
    {"DisabledThenEnabledStartsAfresh",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Enabled = true;
         r.advance(40);
         r.ball.Enabled = false;
         r.advance(20);
         // The 40 ms before the disable at 40 do not count: re-enabled at 60, tmrBall falls due at
         // 60 + 45 = 105.
         r.ball.Enabled = true;
         r.advance(50);
     },
     {"tmrBall@105"}},
    {"IntervalWriteReplansFromNow",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Enabled = true;
         r.advance(20);
         // The new interval counts from the write at 20, giving 35 and 50 before the run ends at
         // 60.
         r.ball.Interval = 15;
         r.advance(40);
     },
     {"tmrBall@35", "tmrBall@50"}},
    {"IntervalWriteOnADisabledTimerLeavesItOff",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Interval = 15;
         r.advance(100);
     },
     {}},
    {"IntervalZeroIsNeverDue",
     [](Rig& r) {
         // tmrStart stays enabled but with interval 0 is silent too; setting 45 at 2000 makes the
         // first event 2045.
         r.start.Interval = 0;
         r.ball.Interval = 0;
         r.ball.Enabled = true;
         r.advance(2000);
         r.ball.Interval = 45;
         r.advance(50);
     },
     {"tmrBall@2045"}},
    {"TiesRunStrobeThenBallThenStart",
     [](Rig& r) {
         r.ball.Interval = 50;
         r.ball.Enabled = true;  // enabled before tmrStrobe: the write order does not matter
         r.strobe.Enabled = true;
         // tmrStrobe at 100 and 200 runs before tmrBall due at the same moment, and at 250 tmrBall
         // runs before tmrStart.
         r.advance(250);
     },
     {"tmrBall@50", "tmrStrobe@100", "tmrBall@100", "tmrBall@150", "tmrStrobe@200", "tmrBall@200",
      "tmrBall@250", "tmrStart@250"}},
    {"AHandlersWriteCountsFromTheEventsDueTime",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Enabled = true;
         r.onEvent = [](Rig& rig, Timer& t) {
             if (&t == &rig.ball && rig.ms() == 45) {
                 // Enabled during the 45 event, tmrStart counts from that due time, so 45 + 250 =
                 // 295.
                 rig.start.Enabled = true;
             }
             return true;
         };
         r.advance(300);
     },
     {"tmrBall@45", "tmrBall@90", "tmrBall@135", "tmrBall@180", "tmrBall@225", "tmrBall@270",
      "tmrStart@295"}},
    {"AHandlerCancelsAnEventDueAtTheSameMoment",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Interval = 50;
         r.ball.Enabled = true;
         r.strobe.Enabled = true;
         r.onEvent = [](Rig& rig, Timer& t) {
             if (&t == &rig.strobe) {
                 // tmrBall, also due at 100 but later in the tie order, is cancelled before it
                 // runs, and nothing re-enables it.
                 rig.ball.Enabled = false;
             }
             return true;
         };
         r.advance(200);
     },
     {"tmrBall@50", "tmrStrobe@100", "tmrStrobe@200"}},
    {"ABacklogRunsInDueTimeOrder",
     [](Rig& r) {
         r.ball.Interval = 15;
         r.ball.Enabled = true;
         r.strobe.Enabled = true;
         // A cut-off of -140 keeps the whole backlog, which runs merged by due time: tmrStrobe@100
         // falls between tmrBall@90 and tmrBall@105.
         r.wakeAt(110);
     },
     {"tmrBall@15", "tmrBall@30", "tmrBall@45", "tmrBall@60", "tmrBall@75", "tmrBall@90",
      "tmrStrobe@100", "tmrBall@105"}},
    {"ABacklogOfExactly250MsIsReplayed",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Interval = 50;
         r.ball.Enabled = true;
         // The cut-off is 50, and tmrBall@50, exactly 250 ms old, is still replayed.
         r.wakeAt(300);
     },
     {"tmrBall@50", "tmrBall@100", "tmrBall@150", "tmrBall@200", "tmrBall@250", "tmrBall@300"}},
    {"ABacklogOlderThan250MsIsDroppedAndTheBeatKept",
     [](Rig& r) {
         r.ball.Enabled = true;
         // Events before 750 are dropped, yet tmrBall keeps its 45 ms beat from 0 (765 = 17 × 45);
         // the second wake-up, with a cut-off of 790, then owes only tmrBall@1035.
         r.wakeAt(1000);
         r.wakeAt(1040);
     },
     {"tmrStart@750", "tmrBall@765", "tmrBall@810", "tmrBall@855", "tmrBall@900", "tmrBall@945",
      "tmrBall@990", "tmrStart@1000", "tmrBall@1035"}},
    {"AStoppedBatchOwesTheRestUntilTheNextWakeUp",
     [](Rig& r) {
         r.start.Enabled = false;
         r.ball.Enabled = true;
         // Returning false at 90 ends runUntil there, with now() left at 90; the second
         // wakeAt(200) then runs the events still owed, 135 and 180.
         r.onEvent = [](Rig& rig, Timer&) { return rig.ms() != 90; };
         r.wakeAt(200);
         r.log.push_back("stopped@" + std::to_string(r.ms()));
         r.wakeAt(200);
     },
     {"tmrBall@45", "tmrBall@90", "stopped@90", "tmrBall@135", "tmrBall@180"}},
    {"AfterABoxEveryTimerIsDueOneIntervalOnAndNothingIsOwed",
     [](Rig& r) {
         r.ball.Enabled = true;
         r.strobe.Enabled = true;
         r.onEvent = [](Rig& rig, Timer&) {
             if (rig.ms() != 90) {
                 return true;
             }
             // After the restart nothing from 90 to 700 is owed: tmrBall falls due at 745 and 790
             // and tmrStrobe at 800, while tmrStart's 950 lies beyond the wake-up.
             rig.scheduler.restartAll(700 * kMs);  // the box was open until 700
             return false;
         };
         r.wakeAt(200);
         r.wakeAt(800);
     },
     {"tmrBall@45", "tmrBall@90", "tmrBall@745", "tmrBall@790", "tmrStrobe@800"}},
};

INSTANTIATE_TEST_SUITE_P(Timers, SchedulerRules, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The scheduler plans as many timers as the window has, ties in the order of the list.
TEST(SchedulerList, AnyNumberOfTimersRunInTheirTieOrder) {
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<Timer*> tieOrder;
    for (const int interval : {30, 20, 30, 10, 20}) {
        // Every timer has the name "t", so the log identifies each one by its 1-based position in
        // tieOrder.
        timers.push_back(std::make_unique<Timer>("t", static_cast<std::uint16_t>(interval), true));
        tieOrder.push_back(timers.back().get());
    }
    TimerScheduler scheduler;
    scheduler.attach(tieOrder, 0);
    std::vector<std::string> log;
    scheduler.runUntil(30 * kMs, [&](Timer& t) {
        const auto index = std::find(tieOrder.begin(), tieOrder.end(), &t) - tieOrder.begin();
        log.push_back(std::to_string(index + 1) + "@" + std::to_string(scheduler.now() / kMs));
        return true;
    });
    // Timer 4 (10 ms) runs three times; at 20 timers 2, 4 and 5 and at 30 timers 1, 3 and 4 run in
    // list order.
    EXPECT_EQ(log,
              (std::vector<std::string>{"4@10", "2@20", "4@20", "5@20", "1@30", "3@30", "4@30"}));

    TimerScheduler none;
    // An empty list has no next due time, and runUntil returns 0 however far it runs.
    none.attach({}, 0);
    EXPECT_EQ(none.nextDue(), std::nullopt);
    EXPECT_EQ(none.runUntil(1000 * kMs, [](Timer&) { return true; }), 0);
}

// The driver's clock: the ball timer's events fall due every Interval after the start, and the
// game that ends in one of them runs nothing after it.
TEST(SchedulerInTheGame, AdvanceRunsEachDueTickAndNothingAfterTheEnd) {
    HeadlessGame g;
    g.runtime.keyPress(' ');
    // Two ball ticks, at 45 and 90, each move the ball 5 right and 14 down from the start position
    // (144, 192).
    g.runtime.advance(100);
    EXPECT_EQ(g.game.shpBall.Left, 144 + 2 * 5);
    EXPECT_EQ(g.game.shpBall.Top, 192 + 2 * 14);

    // One life left and the ball about to fall past the floor: the question is answered No.
    g.game.lblLives2.Caption = "1";
    g.placeBall(300, 410, true, true);
    g.runtime.queueAnswer(vbNo);
    g.runtime.advance(1000);
    EXPECT_TRUE(g.runtime.ended());
    EXPECT_EQ(g.count("end"), 1);
    // Only the tick that ended the game moved the ball: Left is one 5-step from 300, and nothing
    // ran in the rest of the 1000 ms.
    EXPECT_EQ(g.game.shpBall.Left, 300 + 5);
    EXPECT_EQ(g.game.shpBall.Top, 411);
}

}  // namespace
