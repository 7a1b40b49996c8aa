// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime_observer.h"
#include "runtime/timer_scheduler.h"

// Writes a game as it is played, as commands of the headless driver, so that the driver plays
// exactly the same game again: every event that reached the window, in the order it did, with
// the time it did (less the time spent in message boxes, which the game does not count).
//
// Timer events are written as `timer NAME` where the window ran them, late ones and all, so the
// record carries what the window did rather than what an ideal clock would have done. The
// driver's own clock then must never fire a timer by itself: the recorder keeps the due times
// the driver will have, advances its clock only to moments before the earliest of them, and
// restarts a timer's count (`set NAME.Enabled true` on a running timer, which changes nothing
// else) when the clock must pass its due time.
class Recorder : public RuntimeObserver {
public:
    // Writes one line (without its line feed) for good, as far as the disk goes; false when it
    // could not.
    using LineSink = std::function<bool(std::string_view line)>;
    // The window's state as the driver's `state` line prints it.
    using StateLine = std::function<std::string()>;

    Recorder(LineSink sink, StateLine stateLine);

    // The sink failed once; nothing more was written.
    bool failed() const { return failed_; }

    // The lines that would end the record if the game ended now: `state`, and the window's own
    // state as a comment to check it against. A record saved midway is what was written so far
    // and these; none once the record has ended. Nothing is written: the game goes on.
    std::vector<std::string> closingLines() const;

    void attached(HostWindow& window, Nanos now) override;
    void eventStarting(Nanos now) override;
    void eventTaken(const TakenEvent& event) override;
    void boxClosed(MsgBoxButtons buttons, int reply, Nanos opened, Nanos closed) override;
    void ended() override;

private:
    void write(std::string_view line);
    // Moves the driver's clock towards `now` without letting a timer fall due.
    void moveClockTo(Nanos now);
    void advance(std::int64_t toMs);
    // The last lines: `state`, and the window's own state as a comment to check it against.
    static std::vector<std::string> closing(const std::string& windowState);
    void finish(const std::string& windowState);

    LineSink sink_;
    StateLine stateLine_;
    HostWindow* window_ = nullptr;
    TimerScheduler driverTimers_;  // the due times the driver has at each line
    Nanos start_ = 0;
    Nanos boxTime_ = 0;
    std::int64_t clockMs_ = 0;  // the driver's clock
    bool inEvent_ = false;
    // The window's state as the event under way began: the driver stops at the end, so a game
    // that an event ends is checked just before that event.
    std::string stateBefore_;
    bool ended_ = false;
    bool finished_ = false;
    bool failed_ = false;
};
