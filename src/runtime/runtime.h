// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/event_gate.h"
#include "runtime/host_window.h"
#include "runtime/property.h"
#include "runtime/runtime_observer.h"
#include "runtime/services.h"
#include "runtime/timer_scheduler.h"

// What every host does the same way, the desktop's, the browser's and the driver's: one gate for
// every event, the window's timers planned on the host's clock with the catch-up rule, message
// boxes that stop the batch and owe nothing of the time spent in them, and the end. A host
// supplies the clock, one wake-up at a time, the box itself, the bell and what the end means to
// it. On a virtual clock the host wakes exactly when planned and a box takes no time.
class Runtime : public Services {
public:
    using Nanos = TimerScheduler::Nanos;
    // Events that fell due longer ago than this are dropped, not replayed: after a suspend or a
    // long stall the game does not fast-forward.
    static constexpr Nanos kMaxBacklog = 250 * TimerScheduler::kMillisecond;

    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Called after every delivered event and before a box opens: the host brings what it shows
    // up to date.
    void setAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    // Told after each timer event when it fell due and when it ran; benchmarks measure lateness.
    using TimerObserver = std::function<void(Timer& timer, Nanos due, Nanos ran)>;
    void setTimerObserver(TimerObserver observer) { timerObserver_ = std::move(observer); }
    // Told of every event that reaches the window, every box and the end (a recorder). Set it
    // before the window is attached; it must outlive the runtime's use of it.
    void setObserver(RuntimeObserver* observer) { observer_ = observer; }

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) final;
    void End() final;

    // The events of the window that are not a timer's. Timer events that fell due before one
    // run first. Each returns false if it reached no handler.
    bool keyDown(int keyCode, int shift = 0);
    bool keyPress(int character);
    // Reaches the item's handler only if it is clickable().
    bool click(MenuItem& item);
    // Reaches the text box only while it is shown; it takes the focus first.
    bool clickTextBox();
    // The text box's text as the person edited it: writing it raises the box's Change.
    bool textEdited(std::string text);
    // Another window or page took the focus (not the game's own menus or boxes).
    bool focusLost();
    // One edit of it: `removed` bytes from byte `at` give way to `inserted`. False, and no
    // change, when the range is not inside the text, starts or ends inside a character, or the
    // text was written since the box showed it (by a timer event that fell due before the edit).
    bool textReplaced(std::size_t at, std::size_t removed, std::string_view inserted);
    // One event of a running timer out of turn; its due time stays.
    bool fire(Timer& timer);
    // Types each character (UTF-16 code units at most U+FFFF) as a person would: key down, key
    // press, and the character appended to the text box when it is shown and has the focus.
    void type(std::u16string_view text);
    // Any other work that must wait its turn like an event (tests and benchmarks use it).
    bool deliver(const std::function<void()>& handler);
    // Runs every timer event due by now, then plans the next wake-up.
    void wake();
    // While nobody can see the game (a hidden page) it is not woken; when it shows again,
    // nothing of the hidden time is owed.
    void setHidden(bool hidden);

    bool ended() const { return gate_.ended(); }
    EventGate& gate() { return gate_; }
    TimerScheduler& scheduler() { return scheduler_; }
    long timerEventsRun() const { return timerEventsRun_; }

protected:
    // Plans the window's timers from now on and listens to its handler starts. The window and
    // the runtime may end in either order.
    void attachWindow(HostWindow& window);
    HostWindow& window() { return *window_; }

    virtual Nanos now() const = 0;
    // wake() once, `wait` from now, replacing any earlier plan; nothing at all for std::nullopt.
    virtual void planWakeAfter(std::optional<Nanos> wait) = 0;
    // What a box shows as its title: its own, or else the window's caption.
    std::string shownTitle(const std::optional<std::string>& title) const;
    // Shows a modal box and returns the button that closed it; `title` is the box's own, if any.
    virtual int showBox(const std::string& prompt, MsgBoxButtons buttons,
                        const std::optional<std::string>& title) = 0;
    // The program has ended: no event reaches the window any more.
    virtual void programEnded() = 0;

private:
    void runDueTimers();
    void planWake();
    // deliver(), telling the observer what reached the window.
    bool take(TakenEvent event, const std::function<void()>& handler);

    HostWindow* window_ = nullptr;
    EventGate gate_;
    TimerScheduler scheduler_;
    Subscription handlerStarts_;
    std::function<void()> afterEvent_;
    TimerObserver timerObserver_;
    RuntimeObserver* observer_ = nullptr;
    bool batchStopped_ = false;
    bool hidden_ = false;
    long timerEventsRun_ = 0;
};
