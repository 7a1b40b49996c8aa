// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/event_gate.h"
#include "runtime/host_window.h"
#include "runtime/services.h"
#include "runtime/timer_scheduler.h"

// What every host on a real clock does the same way, the desktop's and the browser's: one gate
// for every event, the three timers planned on the host's monotonic clock with the catch-up
// rule, and message boxes that stop the batch and owe nothing of the time spent in them. A host
// supplies the clock, one wake-up at a time, the box itself, the bell and the end.
class LiveRuntime : public Services {
public:
    using Nanos = TimerScheduler::Nanos;
    // Events that fell due longer ago than this are dropped, not replayed: after a suspend or a
    // long stall the game does not fast-forward.
    static constexpr Nanos kMaxBacklog = 250 * TimerScheduler::kMillisecond;

    // Called after every delivered event and before a box opens: the host brings what it shows
    // up to date.
    void setAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    // Told after each timer event when it fell due and when it ran; benchmarks measure lateness.
    using TimerObserver = std::function<void(Timer& timer, Nanos due, Nanos ran)>;
    void setTimerObserver(TimerObserver observer) { timerObserver_ = std::move(observer); }

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) final;
    void End() final;

    // The events of the window that are not a timer's. Timer events that fell due before one
    // run first. Each returns false if it reached no handler.
    bool keyDown(int keyCode, int shift);
    bool keyPress(int character);
    bool click(MenuItem& item);
    bool clickTextBox();
    // The text box's text as the person edited it: writing it raises the box's Change.
    bool textEdited(std::string text);
    // Another window or page took the focus (not the game's own menus or boxes).
    bool focusLost();
    // One edit of it: `removed` bytes from byte `at` give way to `inserted`. False, and no
    // change, when the range is not inside the text.
    bool textReplaced(std::size_t at, std::size_t removed, std::string_view inserted);
    // Any other work that must wait its turn like an event (tests and benchmarks use it).
    bool deliver(const std::function<void()>& handler);
    // Runs every timer event due by now, then plans the next wake-up.
    void wake();
    // While nobody can see the game (a hidden page) it is not woken; when it shows again,
    // nothing of the hidden time is owed.
    void setHidden(bool hidden);

    EventGate& gate() { return gate_; }
    TimerScheduler& scheduler() { return scheduler_; }
    long timerEventsRun() const { return timerEventsRun_; }

protected:
    void attachWindow(HostWindow& window);

    virtual Nanos now() const = 0;
    // wake() once, `wait` from now, replacing any earlier plan; nothing at all for std::nullopt.
    virtual void planWakeAfter(std::optional<Nanos> wait) = 0;
    // Shows a modal box and returns the button that closed it. The title is always there: a box
    // without one of its own has the window's caption.
    virtual int showBox(const std::string& prompt, MsgBoxButtons buttons,
                        const std::optional<std::string>& title) = 0;
    // The program has ended: no event reaches the window any more.
    virtual void programEnded() = 0;

private:
    void runDueTimers();
    void planWake();

    HostWindow* window_ = nullptr;
    EventGate gate_;
    TimerScheduler scheduler_;
    std::function<void()> afterEvent_;
    TimerObserver timerObserver_;
    bool batchStopped_ = false;
    bool hidden_ = false;
    long timerEventsRun_ = 0;
};
