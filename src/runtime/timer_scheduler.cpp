// SPDX-License-Identifier: MIT
#include "runtime/timer_scheduler.h"

#include <algorithm>

void TimerScheduler::attach(std::span<Timer* const> timersInTieOrder, Nanos now) {
    now_ = now;
    entries_.clear();
    // The vector is sized once, before any listener is made, because each listener below keeps a
    // reference to its own entry.
    entries_.resize(timersInTieOrder.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        entry.timer = timersInTieOrder[i];
        // A running timer is planned from the `now` just stored. For example, Interval 250 at now
        // 2'000'000'000 ns gives a due time of 2'250'000'000.
        replan(entry);
        // The entries stay where they are from here on.
        entry.enabled = entry.timer->Enabled.listen([this, &entry] { replan(entry); });
        entry.interval = entry.timer->Interval.listen([this, &entry] { replan(entry); });
    }
}

void TimerScheduler::setNow(Nanos now) {
    now_ = std::max(now_, now);
}

void TimerScheduler::replan(Entry& entry) {
    if (entry.timer->running()) {
        // Interval is in milliseconds, so it is scaled to nanoseconds. Replanning counts from the
        // clock, not from the old due time.
        entry.due = now_ + entry.timer->Interval.get() * kMillisecond;
    } else {
        // A timer that is not running has no due time, so earliest() passes over it.
        entry.due.reset();
    }
}

std::optional<TimerScheduler::Nanos> TimerScheduler::dueTime(const Timer& timer) const {
    for (const Entry& entry : entries_) {
        if (entry.timer == &timer) {
            return entry.due;
        }
    }
    return std::nullopt;
}

std::size_t TimerScheduler::earliest() const {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& due = entries_[i].due;
        // `best` only ever holds an entry that has a due time, so dereferencing its due time is
        // valid.
        if (due && (best == kNone || *due < *entries_[best].due)) {
            best = i;  // strict: on a tie the earlier timer in tie order stays
        }
    }
    return best;
}

std::optional<TimerScheduler::Nanos> TimerScheduler::nextDue() const {
    const std::size_t i = earliest();
    return i == kNone ? std::nullopt : entries_[i].due;
}

long TimerScheduler::runUntil(Nanos until, const std::function<bool(Timer&)>& runEvent,
                              std::optional<Nanos> dropBefore) {
    long run = 0;
    // The earliest entry is picked again after each step, because every step moves one due time,
    // and a handler's writes may replan any entry.
    for (std::size_t i = earliest(); i != kNone && *entries_[i].due <= until; i = earliest()) {
        Entry* entry = &entries_[i];
        const Nanos interval = entry->timer->Interval.get() * kMillisecond;
        if (dropBefore && *entry->due < *dropBefore) {
            // Skip the whole stale stretch in one step.
            const Nanos behind = *dropBefore - *entry->due;
            // The due time rounds up to the first whole Interval at or after dropBefore. For
            // example, due 100 ms, Interval 30 ms and dropBefore 170 ms: behind is 70, which
            // rounds up to 3 Intervals, so due becomes 190.
            entry->due = *entry->due + ((behind + interval - 1) / interval) * interval;
            continue;
        }
        // The clock moves to the event's due time before the handler runs, so a replan inside the
        // handler counts from that moment.
        now_ = std::max(now_, *entry->due);
        // The due time moves on before runEvent, so a write to Enabled or Interval in the handler
        // replaces this step rather than being overwritten by it.
        entry->due = *entry->due + interval;
        ++run;
        if (!runEvent(*entry->timer)) {
            return run;
        }
    }
    // Only a batch that was not stopped moves the clock all the way to `until`.
    now_ = std::max(now_, until);
    return run;
}

void TimerScheduler::restartAll(Nanos now) {
    setNow(now);
    for (Entry& entry : entries_) {
        replan(entry);
    }
}

void TimerScheduler::restart(const Timer& timer) {
    for (Entry& entry : entries_) {
        if (entry.timer == &timer) {
            replan(entry);
        }
    }
}
