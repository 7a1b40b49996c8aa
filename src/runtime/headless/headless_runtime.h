// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/event_gate.h"
#include "runtime/host_window.h"
#include "runtime/services.h"
#include "runtime/timer_scheduler.h"

// The game's runtime without a display: a virtual clock, message boxes answered from a queue,
// and every beep, box and end reported as a line. The script driver and most tests run the game
// on it.
class HeadlessRuntime : public Services {
public:
    using LineSink = std::function<void(std::string_view line)>;

    explicit HeadlessRuntime(LineSink sink = {}) : sink_(std::move(sink)) {}

    // Plans the window's timers on the virtual clock, which starts at 0, and listens to its
    // handler starts.
    void attach(HostWindow& window);

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) override;
    void Beep() override;
    void End() override;

    // Events, as a person or the clock would cause them. Each returns false if it reached no
    // handler (the program has ended).
    bool keyDown(int keyCode);
    bool keyPress(int charCode);
    // Types each character (UTF-16 code units at most U+FFFF): key down, key press, and the
    // character appended to the cheat box when it is shown and has the focus.
    void type(std::u16string_view text);
    void clickCheats();
    // Another window took the focus.
    bool focusLost();
    bool menu(MenuItem& item);
    // One event of the timer, if it is enabled with a non-zero Interval; due times stay.
    bool fire(Timer& timer);
    // Moves the virtual clock on, running every timer event that falls due meanwhile.
    void advance(std::int64_t milliseconds);

    // Told after each timer event that `advance` ran; long runs check the game between ticks.
    void setTimerObserver(std::function<void(Timer& timer)> observer) {
        timerObserver_ = std::move(observer);
    }

    void queueAnswer(int reply) { answers_.push_back(reply); }
    bool ended() const { return gate_.ended(); }
    EventGate& gate() { return gate_; }
    TimerScheduler& scheduler() { return scheduler_; }
    long beeps() const { return beeps_; }

private:
    void report(std::string_view line);

    HostWindow* window_ = nullptr;
    LineSink sink_;
    EventGate gate_;
    TimerScheduler scheduler_;
    std::deque<int> answers_;
    std::function<void(Timer&)> timerObserver_;
    long beeps_ = 0;
};
