// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/qt/qt_runtime.h"
#include "support/headless_game.h"

namespace {

using Nanos = TimerScheduler::Nanos;
constexpr Nanos kMs = TimerScheduler::kMillisecond;

struct LateWake {
    const char* name;
    long wakeAtMs;  // the event loop stood still from the start until then
    int ticksOwed;  // ball events due at 45, 90, ... that are not older than 250 ms
};

void PrintTo(const LateWake& c, std::ostream* os) {
    *os << c.name;
}

class LateWakeUp : public testing::TestWithParam<LateWake> {};

// The game is started at 0 on a clock that then stands still; one wake-up comes late. The ticks
// it owes run back to back and leave the ball where as many ticks of the headless game do.
TEST_P(LateWakeUp, RunsTheMissedTicks) {
    Nanos clock = 0;
    QtRuntime runtime;
    runtime.setClock([&clock] { return clock; });
    KrellixVorn game(runtime);
    runtime.attach(game, nullptr);
    game.load();
    std::vector<Nanos> dueTimes;
    runtime.setTimerObserver([&](Timer& timer, Nanos due, Nanos ran) {
        EXPECT_EQ(&timer, &game.tmrBall);
        EXPECT_EQ(ran, clock);
        dueTimes.push_back(due);
    });
    ASSERT_TRUE(runtime.deliver([&] { game.Form_KeyPress(' '); }));

    clock = GetParam().wakeAtMs * kMs;
    runtime.wake();

    HeadlessGame expected;
    expected.runtime.keyPress(' ');
    expected.tick(GetParam().ticksOwed);
    EXPECT_EQ(runtime.timerEventsRun(), GetParam().ticksOwed);
    ASSERT_FALSE(dueTimes.empty());
    EXPECT_EQ(dueTimes.back(), (GetParam().wakeAtMs / 45) * 45 * kMs);
    EXPECT_EQ(game.shpBall.Left, expected.game.shpBall.Left);
    EXPECT_EQ(game.shpBall.Top, expected.game.shpBall.Top);
    EXPECT_EQ(runtime.scheduler().dueTime(game.tmrBall), (GetParam().wakeAtMs / 45 + 1) * 45 * kMs);
}

INSTANTIATE_TEST_SUITE_P(QtClock, LateWakeUp,
                         testing::Values(LateWake{"OnTime", 45, 1},
                                         LateWake{"AStallOf200Ms", 200, 4},
                                         LateWake{"AllOwedTicksYoungerThan250Ms", 290, 6},
                                         LateWake{"ASuspendOfASecondOwesOnly250Ms", 1000, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
