// SPDX-License-Identifier: MIT
#include "runtime/qt/qt_runtime.h"

#include <QApplication>

#include "runtime/qt/message_box.h"

QtRuntime::QtRuntime() {
    monotonic_.start();
    clock_ = [this] { return static_cast<TimerScheduler::Nanos>(monotonic_.nsecsElapsed()); };
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    connect(&wakeTimer_, &QTimer::timeout, this, &QtRuntime::wake);
}

void QtRuntime::attach(HostWindow& window, QWidget* boxParent) {
    window_ = &window;
    boxParent_ = boxParent;
    scheduler_.attach(window.timersInTieOrder(), now());
    window.setHandlerListener(&gate_);
    planWake();
}

int QtRuntime::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                      const std::optional<std::string>& title) {
    gate_.boxOpened();
    batchStopped_ = true;
    if (afterEvent_) {
        afterEvent_();  // the window shows the moment the box interrupts
    }
    const int reply = ShowMessageBox(boxParent_, prompt, buttons, title);
    gate_.boxClosed();
    // Nothing of the time spent in the box is owed.
    scheduler_.restartAll(now());
    return reply;
}

void QtRuntime::Beep() {
    bell_.ring();
}

void QtRuntime::End() {
    if (gate_.ended()) {
        return;
    }
    gate_.end();
    wakeTimer_.stop();
    emit ended();
}

bool QtRuntime::deliver(const std::function<void()>& handler) {
    if (!gate_.isOpen()) {
        gate_.deliver(handler);  // counts the refusal
        return false;
    }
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

bool QtRuntime::keyDown(int keyCode, int shift) {
    return deliver([&] {
        window_->keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    });
}

bool QtRuntime::keyPress(int character) {
    return deliver([&] { window_->keyPress(static_cast<std::int16_t>(character)); });
}

bool QtRuntime::click(MenuItem& item) {
    return deliver([&] { window_->click(item); });
}

bool QtRuntime::clickTextBox() {
    return deliver([&] {
        window_->textBox().Focused = true;
        window_->clickTextBox();
    });
}

bool QtRuntime::textEdited(std::string text) {
    return deliver([&] { window_->textBox().Text = std::move(text); });
}

void QtRuntime::wake() {
    if (!gate_.isOpen()) {
        return;  // a box is open: its close re-plans every timer
    }
    runDueTimers();
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
}

void QtRuntime::runDueTimers() {
    const TimerScheduler::Nanos until = now();
    batchStopped_ = false;
    timerEventsRun_ += scheduler_.runUntil(
        until,
        [this](Timer& timer) {
            const TimerScheduler::Nanos due = scheduler_.now();
            const TimerScheduler::Nanos ran = timerObserver_ ? now() : 0;
            gate_.deliver([&] { window_->timer(timer); });
            if (timerObserver_) {
                timerObserver_(timer, due, ran);
            }
            return !batchStopped_ && !gate_.ended();
        },
        until - kMaxBacklog);
}

void QtRuntime::planWake() {
    if (gate_.ended()) {
        wakeTimer_.stop();
        return;
    }
    const std::optional<TimerScheduler::Nanos> due = scheduler_.nextDue();
    if (!due) {
        wakeTimer_.stop();  // nothing to do: sleep until an event arrives
        return;
    }
    const TimerScheduler::Nanos wait = std::max<TimerScheduler::Nanos>(0, *due - now());
    // Round up: waking a little early would only mean waking twice.
    wakeTimer_.start(
        static_cast<int>((wait + TimerScheduler::kMillisecond - 1) / TimerScheduler::kMillisecond));
}
