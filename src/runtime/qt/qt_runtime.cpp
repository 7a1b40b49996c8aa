// SPDX-License-Identifier: MIT
#include "runtime/qt/qt_runtime.h"

#include "runtime/qt/message_box.h"

QtRuntime::QtRuntime() {
    monotonic_.start();
    clock_ = [this] { return static_cast<TimerScheduler::Nanos>(monotonic_.nsecsElapsed()); };
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    connect(&wakeTimer_, &QTimer::timeout, this, [this] { wake(); });
}

void QtRuntime::attach(HostWindow& window, QWidget* boxParent) {
    boxParent_ = boxParent;
    attachWindow(window);
}

int QtRuntime::showBox(const std::string& prompt, MsgBoxButtons buttons,
                       const std::optional<std::string>& title) {
    return ShowMessageBox(boxParent_, prompt, buttons, shownTitle(title));
}

void QtRuntime::Beep() {
    bell_.ring();
}

void QtRuntime::planWakeAfter(std::optional<Nanos> wait) {
    if (!wait) {
        wakeTimer_.stop();
        return;
    }
    // Round up: waking a little early would only mean waking twice.
    wakeTimer_.start(static_cast<int>((*wait + TimerScheduler::kMillisecond - 1) /
                                      TimerScheduler::kMillisecond));
}
