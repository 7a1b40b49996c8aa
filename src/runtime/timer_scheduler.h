// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "runtime/controls.h"

// Plans the events of the window's timers on one clock, virtual or monotonic.
//
// Each enabled timer with a non-zero Interval has a due time. Writing its Enabled or Interval
// sets the due time to now + Interval (or clears it); each event moves it on by exactly one
// Interval, so a late wake-up owes the events it missed and runs them back to back.
class TimerScheduler {
public:
    using Nanos = std::int64_t;
    static constexpr Nanos kMillisecond = 1'000'000;

    // The timers in tie order: when two fall due at the same moment the earlier one runs first.
    // Their Enabled and Interval writes re-plan them from then on, for as long as the scheduler
    // lives; the timers may go first.
    void attach(std::span<Timer* const> timersInTieOrder, Nanos now);

    Nanos now() const { return now_; }
    // Moves the clock (never backwards) before an event that is not a timer's is delivered.
    void setNow(Nanos now);

    std::optional<Nanos> dueTime(const Timer& timer) const;
    std::optional<Nanos> nextDue() const;

    // Runs, in due-time order, every event due at or before `until`. An event due before
    // `dropBefore` is skipped rather than run. `runEvent` runs the timer's handler and returns
    // false to stop the batch at once (a message box was shown, or the program ended); the clock
    // then stays at the stopped event. Returns the number of events run.
    long runUntil(Nanos until, const std::function<bool(Timer&)>& runEvent,
                  std::optional<Nanos> dropBefore = std::nullopt);

    // After a message box: nothing of the time spent in it is owed. Every running timer is next
    // due one Interval after `now`.
    void restartAll(Nanos now);
    // One timer counts again from now, as a write of its Enabled makes it.
    void restart(const Timer& timer);

private:
    struct Entry {
        Timer* timer = nullptr;
        std::optional<Nanos> due;
        Subscription enabled, interval;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void replan(Entry& entry);
    // Index of the entry due first (ties go to tie order), or kNone when none is due.
    std::size_t earliest() const;

    std::vector<Entry> entries_;
    Nanos now_ = 0;
};
