// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "playfield/krellix_vorn.h"
#include "runtime/event_gate.h"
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

    void attach(KrellixVorn& window);
    // Called after every delivered event and before a box opens: the page catches up.
    void setAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }

    int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
               const std::optional<std::string>& title) override;
    void Beep() override;
    void End() override;

    // Delivers one event that is not a timer's; timer events that fell due before it run first.
    bool deliver(const std::function<void()>& handler);
    // Runs every timer event due by now, then plans the next wake-up.
    void wake();
    // A hidden page is not woken; when it shows again nothing of the hidden time is owed.
    void setHidden(bool hidden);

    const EventGate& gate() const { return gate_; }

private:
    static TimerScheduler::Nanos now();
    void runDueTimers();
    void planWake();

    KrellixVorn* window_ = nullptr;
    EventGate gate_;
    TimerScheduler scheduler_;
    std::function<void()> afterEvent_;
    bool batchStopped_ = false;
    bool hidden_ = false;
};
