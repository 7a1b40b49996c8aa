// SPDX-License-Identifier: MIT
#include "runtime/headless/headless_runtime.h"

#include <algorithm>

#include "runtime/json_text.h"

void HeadlessRuntime::report(std::string_view line) {
    if (sink_) {
        sink_(line);
    }
}

// Only a Yes/No box takes an answer from the queue, oldest first, or Yes when the queue is empty.
// An OK box always replies vbOK and leaves the queue untouched.
int HeadlessRuntime::showBox(const std::string& prompt, MsgBoxButtons buttons,
                             const std::optional<std::string>& title) {
    int reply = vbOK;
    if (buttons == MsgBoxButtons::YesNo) {
        reply = vbYes;  // the default button
        if (!answers_.empty()) {
            reply = answers_.front();
            answers_.pop_front();
        }
    }
    if (sink_) {
        std::string line = "msgbox {\"title\":";
        line += title ? JsonString(*title) : "null";
        line += ",\"prompt\":" + JsonString(prompt);
        line += buttons == MsgBoxButtons::YesNo ? ",\"buttons\":\"yesno\"" : ",\"buttons\":\"ok\"";
        line += ",\"reply\":" + std::to_string(reply) + "}";
        report(line);
    }
    return reply;
}

void HeadlessRuntime::Beep() {
    ++beeps_;
    report("beep");
}

// Adapts the one-argument observer to the runtime's three-argument form and drops the due and run
// times. An empty observer clears the runtime's observer instead.
void HeadlessRuntime::setTimerObserver(std::function<void(Timer& timer)> observer) {
    if (!observer) {
        Runtime::setTimerObserver({});
        return;
    }
    Runtime::setTimerObserver(
        [observer = std::move(observer)](Timer& timer, Nanos, Nanos) { observer(timer); });
}

// Example: at 0 with timers due at 20 and 40, advance(50) wakes at 20 and at 40, then leaves the
// clock at 50. Once the gate closes, the remaining due events are skipped, but the clock still
// reaches the target.
void HeadlessRuntime::advance(std::int64_t milliseconds) {
    const Nanos until = now_ + milliseconds * TimerScheduler::kMillisecond;
    for (std::optional<Nanos> due = scheduler().nextDue(); due && *due <= until && gate().isOpen();
         due = scheduler().nextDue()) {
        now_ = std::max(now_, *due);
        wake();
    }
    now_ = until;
    scheduler().setNow(until);
}
