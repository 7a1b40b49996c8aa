// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "runtime/event_gate.h"
#include "runtime/host_window.h"
#include "runtime/services.h"
#include "runtime/timer_scheduler.h"

// The game's runtime in the browser. The page wakes it with one setTimeout for the next due
// timer (none while no timer runs) and delivers keys, menu clicks and the cheat box's events; a
// message box is a modal dialog of the page whose answer the waiting handler gets back through
// ASYNCIFY. Every event passes one gate, so no handler starts while a box is open.
class WebRuntime : public Services {
public:
    // As on the desktop: events that fell due longer ago than this are dropped, not replayed.
    static constexpr TimerScheduler::Nanos kMaxBacklog = 250 * TimerScheduler::kMillisecond;

    void attach(HostWindow& window);
    // Called after every delivered event and before a box opens: the page catches up.
    void setAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) override;
    void Beep() override;
    void End() override;

    // Events from the page; timer events that fell due before each run first. Each returns
    // false when the gate turned it away.
    bool keyDown(int keyCode, int shift);
    bool keyPress(int character);
    bool click(MenuItem& item);
    bool clickTextBox();
    bool textEdited(std::string text);
    // Runs every timer event due by now, then plans the next wake-up.
    void wake();
    // A hidden page is not woken; when it shows again nothing of the hidden time is owed.
    void setHidden(bool hidden);

    const EventGate& gate() const { return gate_; }

private:
    static TimerScheduler::Nanos now();
    bool deliver(const std::function<void()>& handler);
    void runDueTimers();
    void planWake();

    HostWindow* window_ = nullptr;
    EventGate gate_;
    TimerScheduler scheduler_;
    std::function<void()> afterEvent_;
    bool batchStopped_ = false;
    bool hidden_ = false;
};
