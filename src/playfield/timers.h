// SPDX-License-Identifier: MIT
#pragma once

// The window's timers as a table: the control, the handler its event runs, and its turn among
// timers due at the same moment (0 goes first). The hosts get the timers in that turn; the
// driver names them by their Name and prints them in the table's order.

#include <cstddef>
#include <iterator>
#include <vector>

#include "playfield/krellix_vorn.h"

struct TimerRow {
    Timer KrellixVorn::*timer;
    void (KrellixVorn::*handler)();
    std::size_t tieRank;
};

// clang-format off
inline constexpr TimerRow kTimers[] = {
    // timer                  handler                         tie rank
    {&KrellixVorn::tmrBall,   &KrellixVorn::tmrBall_Timer,   1},
    {&KrellixVorn::tmrStart,  &KrellixVorn::tmrStart_Timer,  2},
    {&KrellixVorn::tmrStrobe, &KrellixVorn::tmrStrobe_Timer, 0},
};
// clang-format on

inline constexpr std::size_t kTimerCount = std::size(kTimers);

// Every timer once, and every turn from 0 up taken by exactly one timer.
consteval bool TimerTableIsSound() {
    for (std::size_t row = 0; row < kTimerCount; ++row) {
        if (kTimers[row].tieRank >= kTimerCount) {
            return false;
        }
        for (std::size_t other = 0; other < row; ++other) {
            if (kTimers[other].timer == kTimers[row].timer ||
                kTimers[other].tieRank == kTimers[row].tieRank) {
                return false;
            }
        }
    }
    return true;
}
static_assert(TimerTableIsSound(), "a timer listed twice, or two timers with the same turn");

// The window's timers in the table's order.
inline std::vector<Timer*> TimersOf(KrellixVorn& window) {
    std::vector<Timer*> timers;
    for (const TimerRow& row : kTimers) {
        timers.push_back(&(window.*row.timer));
    }
    return timers;
}

// The window's timers in the order they run when due at the same moment.
inline std::vector<Timer*> TimersInTieOrder(KrellixVorn& window) {
    std::vector<Timer*> timers(kTimerCount);
    for (const TimerRow& row : kTimers) {
        timers[row.tieRank] = &(window.*row.timer);
    }
    return timers;
}
