// SPDX-License-Identifier: MIT
#include "runtime/headless/headless_runtime.h"

#include "runtime/headless/json_text.h"
#include "runtime/utf8.h"
#include "runtime/virtual_keys.h"

void HeadlessRuntime::attach(HostWindow& window) {
    window_ = &window;
    scheduler_.attach(window.timersInTieOrder(), 0);
    window.setHandlerListener(&gate_);
}

void HeadlessRuntime::report(std::string_view line) {
    if (sink_) {
        sink_(line);
    }
}

int HeadlessRuntime::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                            const std::optional<std::string>& title) {
    gate_.boxOpened();
    int reply = vbOK;
    if (buttons == MsgBoxButtons::YesNo) {
        reply = vbYes;  // the default button
        if (!answers_.empty()) {
            reply = answers_.front();
            answers_.pop_front();
        }
    }
    if (sink_) {
        std::string line = "msgbox {\"title\":";
        line += title ? JsonString(*title) : "null";
        line += ",\"prompt\":" + JsonString(prompt);
        line += buttons == MsgBoxButtons::YesNo ? ",\"buttons\":\"yesno\"" : ",\"buttons\":\"ok\"";
        line += ",\"reply\":" + std::to_string(reply) + "}";
        report(line);
    }
    gate_.boxClosed();
    return reply;
}

void HeadlessRuntime::Beep() {
    ++beeps_;
    report("beep");
}

void HeadlessRuntime::End() {
    if (!gate_.ended()) {
        gate_.end();
        report("end");
    }
}

bool HeadlessRuntime::keyDown(int keyCode) {
    return gate_.deliver([&] { window_->keyDown(static_cast<std::int16_t>(keyCode), 0); });
}

bool HeadlessRuntime::keyPress(int charCode) {
    return gate_.deliver([&] { window_->keyPress(static_cast<std::int16_t>(charCode)); });
}

void HeadlessRuntime::type(std::u16string_view text) {
    for (char16_t c : text) {
        if (!keyDown(VirtualKey::OfCharacter(c)) || !keyPress(c)) {
            return;
        }
        TextBox& box = window_->textBox();
        if (box.Visible && box.Focused) {
            std::string typed;
            AppendUtf8(typed, c);
            gate_.deliver([&] { box.Text.append(typed); });
        }
    }
}

bool HeadlessRuntime::focusLost() {
    return gate_.deliver([&] { window_->focusLost(); });
}

void HeadlessRuntime::clickCheats() {
    TextBox& box = window_->textBox();
    if (!box.Visible) {
        return;
    }
    gate_.deliver([&] {
        box.Focused = true;
        window_->clickTextBox();
    });
}

bool HeadlessRuntime::menu(MenuItem& item) {
    if (!item.clickable()) {
        return false;
    }
    return gate_.deliver([&] { window_->click(item); });
}

bool HeadlessRuntime::fire(Timer& timer) {
    if (!timer.running()) {
        return false;
    }
    return gate_.deliver([&] { window_->timer(timer); });
}

void HeadlessRuntime::advance(std::int64_t milliseconds) {
    const TimerScheduler::Nanos until =
        scheduler_.now() + milliseconds * TimerScheduler::kMillisecond;
    scheduler_.runUntil(until, [&](Timer& timer) {
        const bool delivered = gate_.deliver([&] { window_->timer(timer); });
        if (delivered && timerObserver_) {
            timerObserver_(timer);
        }
        return delivered && !gate_.ended();
    });
}
