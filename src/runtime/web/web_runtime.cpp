// SPDX-License-Identifier: MIT
#include "runtime/web/web_runtime.h"

#include <emscripten.h>

#include <cmath>

// The page's side of the runtime lives in page.js as Module.krellix.
// clang-format off
EM_ASYNC_JS(int, krellix_show_box, (const char* title, const char* prompt, int yesNo), {
    return await Module.krellix.showBox(UTF8ToString(title), UTF8ToString(prompt), yesNo !== 0);
});
EM_JS(void, krellix_beep, (), { Module.krellix.beep(); });
EM_JS(void, krellix_end, (), { Module.krellix.end(); });
EM_JS(void, krellix_plan_wake, (double milliseconds), { Module.krellix.planWake(milliseconds); });
// clang-format on

TimerScheduler::Nanos WebRuntime::now() {
    return static_cast<TimerScheduler::Nanos>(
        std::llround(emscripten_get_now() * TimerScheduler::kMillisecond));
}

void WebRuntime::attach(HostWindow& window) {
    window_ = &window;
    scheduler_.attach(window.timersInTieOrder(), now());
    window.setHandlerListener(&gate_);
    planWake();
}

int WebRuntime::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                       const std::optional<std::string>& title) {
    gate_.boxOpened();
    batchStopped_ = true;
    krellix_plan_wake(-1);
    if (afterEvent_) {
        afterEvent_();  // the page shows the moment the box interrupts
    }
    const bool yesNo = buttons == MsgBoxButtons::YesNo;
    const int answer =
        krellix_show_box(title.value_or(kApplicationName).c_str(), prompt.c_str(), yesNo ? 1 : 0);
    gate_.boxClosed();
    // Nothing of the time spent in the box is owed.
    scheduler_.restartAll(now());
    if (!yesNo) {
        return vbOK;
    }
    return answer == vbNo ? vbNo : vbYes;
}

void WebRuntime::Beep() {
    krellix_beep();
}

void WebRuntime::End() {
    if (gate_.ended()) {
        return;
    }
    gate_.end();
    krellix_plan_wake(-1);
    krellix_end();
}

bool WebRuntime::deliver(const std::function<void()>& handler) {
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

bool WebRuntime::keyDown(int keyCode, int shift) {
    return deliver([&] {
        window_->keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    });
}

bool WebRuntime::keyPress(int character) {
    return deliver([&] { window_->keyPress(static_cast<std::int16_t>(character)); });
}

bool WebRuntime::click(MenuItem& item) {
    return item.clickable() && deliver([&] { window_->click(item); });
}

bool WebRuntime::clickTextBox() {
    return window_->textBox().Visible && deliver([&] {
               window_->textBox().Focused = true;
               window_->clickTextBox();
           });
}

bool WebRuntime::textEdited(std::string text) {
    return deliver([&] { window_->textBox().Text = std::move(text); });
}

void WebRuntime::wake() {
    if (!gate_.isOpen() || hidden_) {
        return;  // a box is open (its close re-plans every timer), or nobody is looking
    }
    runDueTimers();
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
}

void WebRuntime::setHidden(bool hidden) {
    if (hidden == hidden_ || gate_.ended()) {
        return;
    }
    hidden_ = hidden;
    if (hidden_) {
        krellix_plan_wake(-1);
        return;
    }
    if (gate_.isOpen()) {
        scheduler_.restartAll(now());
        planWake();
    }
}

void WebRuntime::runDueTimers() {
    const TimerScheduler::Nanos until = now();
    batchStopped_ = false;
    scheduler_.runUntil(
        until,
        [this](Timer& timer) {
            gate_.deliver([&] { window_->timer(timer); });
            return !batchStopped_ && !gate_.ended();
        },
        until - kMaxBacklog);
}

void WebRuntime::planWake() {
    if (gate_.ended() || hidden_) {
        krellix_plan_wake(-1);
        return;
    }
    const std::optional<TimerScheduler::Nanos> due = scheduler_.nextDue();
    if (!due) {
        krellix_plan_wake(-1);  // nothing to do: sleep until an event arrives
        return;
    }
    const TimerScheduler::Nanos wait = std::max<TimerScheduler::Nanos>(0, *due - now());
    krellix_plan_wake(static_cast<double>(wait) / TimerScheduler::kMillisecond);
}
