// SPDX-License-Identifier: MIT
#include "runtime/qt/qt_runtime.h"

#include <QApplication>
#include <QEventLoop>
#include <algorithm>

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
    // The beep is the window's: named by its caption, as a box without a title of its own is,
    // with the application's icon.
    bell_ = std::make_unique<Bell>(
        [owner = BellOwner{std::string(window.caption()),
                           QCoreApplication::applicationName().toStdString()}] {
            return OpenSoundThemeBell(kCanberraLibrary, owner);
        },
        [] { QApplication::beep(); });
    attachWindow(window);
}

int QtRuntime::showBox(const std::string& prompt, MsgBoxButtons buttons,
                       const std::optional<std::string>& title) {
    if (scripted_) {
        if (buttons != MsgBoxButtons::YesNo) {
            return vbOK;
        }
        const int reply = answers_.empty() ? vbYes : answers_.front();
        if (!answers_.empty()) {
            answers_.pop_front();
        }
        return reply;
    }
    return ShowMessageBox(boxParent_, prompt, buttons, shownTitle(title));
}

void QtRuntime::Beep() {
    bell_->ring();
}

void QtRuntime::planWakeAfter(std::optional<Nanos> wait) {
    if (!wait || scripted_) {
        wakeTimer_.stop();
        return;
    }
    // Round up: waking a little early would only mean waking twice.
    wakeTimer_.start(static_cast<int>((*wait + TimerScheduler::kMillisecond - 1) /
                                      TimerScheduler::kMillisecond));
}

void QtRuntime::playScript() {
    // The script's clock starts where the window was attached, as the driver's starts at 0.
    scriptNow_ = scheduler().now();
    clock_ = [this] { return scriptNow_; };
    scripted_ = true;
    wakeTimer_.stop();
}

void QtRuntime::advance(std::int64_t milliseconds) {
    // Waits `until` on the script's clock, at the real clock's pace, showing the game meanwhile.
    const auto waitUntil = [this](Nanos until) {
        const Nanos wait = until - scriptNow_;
        if (wait > 0 && !ended()) {
            QEventLoop loop;
            QTimer::singleShot(static_cast<int>(wait / TimerScheduler::kMillisecond),
                               Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
        scriptNow_ = std::max(scriptNow_, until);
    };
    const Nanos until = scriptNow_ + milliseconds * TimerScheduler::kMillisecond;
    for (std::optional<Nanos> due = scheduler().nextDue(); due && *due <= until && gate().isOpen();
         due = scheduler().nextDue()) {
        waitUntil(*due);
        wake();
    }
    waitUntil(until);
    scheduler().setNow(until);
}
