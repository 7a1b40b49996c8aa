// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "runtime/host_window.h"
#include "runtime/qt/bell.h"
#include "runtime/runtime.h"
#include "runtime/script_host.h"

class QWidget;

// The one runtime on Qt's monotonic clock: it adds only the wake-ups, with one precise
// single-shot QTimer, the message boxes, the bell and the end of the program.
class QtRuntime : public QObject, public Runtime, public ScriptHost {
    Q_OBJECT

public:
    QtRuntime();

    void attach(HostWindow& window, QWidget* boxParent);
    // The clock; tests replace it to play late wake-ups without sleeping.
    void setClock(std::function<TimerScheduler::Nanos()> clock) { clock_ = std::move(clock); }

    void Beep() override;

    // From now on the game plays a script: its clock moves only through advance(), at the pace
    // of the real one, and its boxes are answered from the script's queue, unseen. Called after
    // the window is attached and before any event; there is no way back to play.
    void playScript();
    Runtime& scriptRuntime() override { return *this; }
    void advance(std::int64_t milliseconds) override;
    void queueAnswer(int reply) override { answers_.push_back(reply); }

signals:
    // The program has ended (Runtime::ended() tells whether it has).
    void programFinished();

protected:
    Nanos now() const override { return clock_(); }
    void planWakeAfter(std::optional<Nanos> wait) override;
    int showBox(const std::string& prompt, MsgBoxButtons buttons,
                const std::optional<std::string>& title) override;
    void programEnded() override { emit programFinished(); }

private:
    QWidget* boxParent_ = nullptr;
    QElapsedTimer monotonic_;
    std::function<TimerScheduler::Nanos()> clock_;
    QTimer wakeTimer_;
    std::unique_ptr<Bell> bell_;  // made when the window is attached, which it is named after
    bool scripted_ = false;
    Nanos scriptNow_ = 0;
    std::deque<int> answers_;
};
