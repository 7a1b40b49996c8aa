// SPDX-License-Identifier: MIT
#include "runtime/live_runtime.h"

#include <algorithm>

// The scheduler takes the timers before the first wake is planned, so planWake can find their due
// times.
void LiveRuntime::attachWindow(HostWindow& window) {
    window_ = &window;
    scheduler_.attach(window.timersInTieOrder(), now());
    window.setHandlerListener(&gate_);
    planWake();
}

// The gate closes and the running timer batch is told to stop before the box shows, and no wake
// stays planned while the box is open. The caption is read even when a title is given, so a window
// must be attached first.
int LiveRuntime::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                        const std::optional<std::string>& title) {
    gate_.boxOpened();
    batchStopped_ = true;
    planWakeAfter(std::nullopt);
    if (afterEvent_) {
        afterEvent_();  // the host shows the moment the box interrupts
    }
    const int reply = showBox(prompt, buttons, title.value_or(std::string(window_->caption())));
    gate_.boxClosed();
    // Nothing of the time spent in the box is owed.
    scheduler_.restartAll(now());
    return reply;
}

// Runs only once: later calls find the gate ended and return, so programEnded is told just once.
void LiveRuntime::End() {
    if (gate_.ended()) {
        return;
    }
    gate_.end();
    planWakeAfter(std::nullopt);
    programEnded();
}

bool LiveRuntime::deliver(const std::function<void()>& handler) {
    if (!gate_.isOpen()) {
        gate_.deliver(handler);  // counts the refusal
        return false;
    }
    // Overdue timer events run before the new event, so its handler sees the state they leave
    // behind.
    runDueTimers();
    scheduler_.setNow(now());
    batchStopped_ = false;
    const bool delivered = gate_.deliver(handler);
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
    return delivered;
}

bool LiveRuntime::keyDown(int keyCode, int shift) {
    return deliver([&] {
        window_->keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    });
}

bool LiveRuntime::keyPress(int character) {
    return deliver([&] { window_->keyPress(static_cast<std::int16_t>(character)); });
}

bool LiveRuntime::click(MenuItem& item) {
    return deliver([&] { window_->click(item); });
}

bool LiveRuntime::clickTextBox() {
    return deliver([&] {
        window_->textBox().Focused = true;
        window_->clickTextBox();
    });
}

bool LiveRuntime::textEdited(std::string text) {
    return deliver([&] { window_->textBox().Text = std::move(text); });
}

bool LiveRuntime::focusLost() {
    return deliver([&] { window_->focusLost(); });
}

bool LiveRuntime::textReplaced(std::size_t at, std::size_t removed, std::string_view inserted) {
    const std::size_t size = window_->textBox().Text.get().size();
    // Written as removed > size - at so that at + removed cannot overflow; e.g. size 5, at 3,
    // removed 3 fails. A bad range returns before deliver and runs no timers.
    if (at > size || removed > size - at) {
        return false;
    }
    return deliver([&] { window_->textBox().Text.replace(at, removed, inserted); });
}

void LiveRuntime::wake() {
    if (!gate_.isOpen() || hidden_) {
        return;  // a box is open (its close re-plans every timer), or nobody is looking
    }
    runDueTimers();
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
}

void LiveRuntime::setHidden(bool hidden) {
    if (hidden == hidden_ || gate_.ended()) {
        return;
    }
    hidden_ = hidden;
    if (hidden_) {
        planWakeAfter(std::nullopt);
        return;
    }
    // While a box is open the timers are left alone, because closing the box restarts them all.
    if (gate_.isOpen()) {
        scheduler_.restartAll(now());
        planWake();
    }
}

void LiveRuntime::runDueTimers() {
    const Nanos until = now();
    batchStopped_ = false;
    // The callback returns false to end the batch early once a handler has opened a box or ended
    // the program. The last argument is the backlog limit: 750 ms when now is 1000 ms.
    timerEventsRun_ += scheduler_.runUntil(
        until,
        [this](Timer& timer) {
            const Nanos due = scheduler_.now();
            const Nanos ran = timerObserver_ ? now() : 0;
            gate_.deliver([&] { window_->timer(timer); });
            if (timerObserver_) {
                timerObserver_(timer, due, ran);
            }
            return !batchStopped_ && !gate_.ended();
        },
        until - kMaxBacklog);
}

void LiveRuntime::planWake() {
    if (gate_.ended() || hidden_) {
        planWakeAfter(std::nullopt);
        return;
    }
    const std::optional<Nanos> due = scheduler_.nextDue();
    if (!due) {
        planWakeAfter(std::nullopt);  // nothing to do: sleep until an event arrives
        return;
    }
    // An overdue next event gives a wait of 0, not a negative one: an event due at 120 ms with now
    // at 130 ms wakes at once.
    planWakeAfter(std::max<Nanos>(0, *due - now()));
}
