// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "runtime/host_window.h"
#include "runtime/qt/bell.h"
#include "runtime/runtime.h"

class QWidget;

// The one runtime on Qt's monotonic clock: it adds only the wake-ups, with one precise
// single-shot QTimer, the message boxes, the bell and the end of the program.
class QtRuntime : public QObject, public Runtime {
    Q_OBJECT

public:
    QtRuntime();

    void attach(HostWindow& window, QWidget* boxParent);
    // The clock; tests replace it to play late wake-ups without sleeping.
    void setClock(std::function<TimerScheduler::Nanos()> clock) { clock_ = std::move(clock); }

    void Beep() override;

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
    Bell bell_;
};
