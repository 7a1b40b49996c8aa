// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "runtime/event_gate.h"
#include "runtime/host_window.h"
#include "runtime/qt/bell.h"
#include "runtime/services.h"
#include "runtime/timer_scheduler.h"

class QWidget;

// The game's runtime on Qt: message boxes, the bell, the end of the program, and the three
// timers planned on the monotonic clock. Every event reaches the window through one gate, so
// no handler starts while another runs or a message box is open.
class QtRuntime : public QObject, public Services {
    Q_OBJECT

public:
    // Events that fell due longer ago than this are dropped, not replayed: after a suspend or a
    // long stall the game does not fast-forward.
    static constexpr TimerScheduler::Nanos kMaxBacklog = 250 * TimerScheduler::kMillisecond;

    QtRuntime();

    void attach(HostWindow& window, QWidget* boxParent);
    // Called after every delivered event: the backend brings the widgets up to date.
    void setAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    // The clock; tests replace it to play late wake-ups without sleeping.
    void setClock(std::function<TimerScheduler::Nanos()> clock) { clock_ = std::move(clock); }
    // Told after each timer event when it fell due and when it ran; benchmarks measure lateness.
    using TimerObserver =
        std::function<void(Timer& timer, TimerScheduler::Nanos due, TimerScheduler::Nanos ran)>;
    void setTimerObserver(TimerObserver observer) { timerObserver_ = std::move(observer); }

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) override;
    void Beep() override;
    void End() override;

    // The events of the window that are not a timer's, as the widgets report them. Timer events
    // that fell due before one run first. Each returns false if it reached no handler.
    bool keyDown(int keyCode, int shift);
    bool keyPress(int character);
    bool click(MenuItem& item);
    bool clickTextBox();
    // The text box's text as the person edited it: writing it raises the box's Change.
    bool textEdited(std::string text);
    // Any other work that must wait its turn like an event (tests and benchmarks use it).
    bool deliver(const std::function<void()>& handler);
    // Runs every timer event due by now, then plans the next wake-up.
    void wake();

    EventGate& gate() { return gate_; }
    TimerScheduler& scheduler() { return scheduler_; }
    long timerEventsRun() const { return timerEventsRun_; }

signals:
    void ended();

private:
    TimerScheduler::Nanos now() const { return clock_(); }
    void runDueTimers();
    void planWake();

    HostWindow* window_ = nullptr;
    QWidget* boxParent_ = nullptr;
    EventGate gate_;
    TimerScheduler scheduler_;
    QElapsedTimer monotonic_;
    std::function<TimerScheduler::Nanos()> clock_;
    std::function<void()> afterEvent_;
    TimerObserver timerObserver_;
    QTimer wakeTimer_;
    Bell bell_;
    bool batchStopped_ = false;
    long timerEventsRun_ = 0;
};
