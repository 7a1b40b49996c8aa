// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/host_window.h"
#include "runtime/runtime.h"
#include "runtime/script_host.h"

// The game's runtime without a display: the one runtime on a virtual clock that wakes exactly
// when planned, message boxes answered at once from a queue, and every beep, box and end
// reported as a line. The script driver and most tests run the game on it.
class HeadlessRuntime : public Runtime, public ScriptHost {
public:
    using LineSink = std::function<void(std::string_view line)>;

    explicit HeadlessRuntime(LineSink sink = {}) : sink_(std::move(sink)) {}

    // Plans the window's timers on the virtual clock, which starts at 0, and listens to its
    // handler starts.
    void attach(HostWindow& window) { attachWindow(window); }

    void Beep() override;

    void clickCheats() { clickTextBox(); }
    bool menu(MenuItem& item) { return click(item); }
    // Moves the virtual clock on, waking at every moment a timer event falls due meanwhile.
    void advance(std::int64_t milliseconds) override;
    Runtime& scriptRuntime() override { return *this; }

    // Told after each timer event that `advance` ran; long runs check the game between ticks.
    void setTimerObserver(std::function<void(Timer& timer)> observer);

    void queueAnswer(int reply) override { answers_.push_back(reply); }
    long beeps() const { return beeps_; }

protected:
    Nanos now() const override { return now_; }
    void planWakeAfter(std::optional<Nanos>) override {}  // advance wakes at every due time
    int showBox(const std::string& prompt, MsgBoxButtons buttons,
                const std::optional<std::string>& title) override;
    void programEnded() override { report("end"); }

private:
    void report(std::string_view line);

    LineSink sink_;
    Nanos now_ = 0;
    std::deque<int> answers_;
    long beeps_ = 0;
};
