// SPDX-License-Identifier: MIT
#include "runtime/runtime.h"

#include <algorithm>

#include "runtime/utf8.h"
#include "runtime/virtual_keys.h"

// Timers are planned before the observer hears of it, and the first wake is planned last, once
// both are set. The subscription is kept in handlerStarts_ so it ends with the runtime.
void Runtime::attachWindow(HostWindow& window) {
    window_ = &window;
    scheduler_.attach(window.timersInTieOrder(), now());
    handlerStarts_ = window.listenToHandlerStarts([this] { gate_.handlerStarting(); });
    if (observer_ != nullptr) {
        observer_->attached(window, now());
    }
    planWake();
}

std::string Runtime::shownTitle(const std::optional<std::string>& title) const {
    return title.value_or(std::string(window_->caption()));
}

// The gate closes first so events arriving while the box is open are refused. batchStopped_ makes
// the running timer batch stop after the handler that opened the box. Any planned wake is dropped,
// because closing the box re-plans every timer.
int Runtime::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                    const std::optional<std::string>& title) {
    gate_.boxOpened();
    batchStopped_ = true;
    planWakeAfter(std::nullopt);
    if (afterEvent_) {
        afterEvent_();  // the host shows the moment the box interrupts
    }
    const Nanos opened = observer_ != nullptr ? now() : 0;
    const int reply = showBox(prompt, buttons, title);
    gate_.boxClosed();
    if (observer_ != nullptr) {
        observer_->boxClosed(buttons, reply, opened, now());
    }
    // Nothing of the time spent in the box is owed, whichever handler opened it.
    scheduler_.restartAll(now());
    return reply;
}

// A second End() does nothing; the observer hears of the end before the host acts on it.
void Runtime::End() {
    if (gate_.ended()) {
        return;
    }
    gate_.end();
    planWakeAfter(std::nullopt);
    if (observer_ != nullptr) {
        observer_->ended();
    }
    programEnded();
}

bool Runtime::deliver(const std::function<void()>& handler) {
    return take({TakenEvent::Kind::Work}, handler);
}

// Refused events go to the gate and reach no timer or observer. A due timer run here may end the
// program, so the observer is told only while the gate is still open; Work events are never told.
bool Runtime::take(TakenEvent event, const std::function<void()>& handler) {
    if (!gate_.isOpen()) {
        gate_.refuse();
        return false;
    }
    runDueTimers();
    scheduler_.setNow(now());
    batchStopped_ = false;
    const bool told = observer_ != nullptr && event.kind != TakenEvent::Kind::Work;
    if (told && gate_.isOpen()) {
        observer_->eventStarting(now());
    }
    const bool delivered = gate_.deliver(handler);
    if (told && delivered) {
        // The text is read after the handler, so the record carries the whole text the box holds,
        // not the edit that made it.
        if (event.kind == TakenEvent::Kind::TextEdited) {
            event.text = window_->textBox().Text.get();
        }
        observer_->eventTaken(event);
    }
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
    return delivered;
}

bool Runtime::keyDown(int keyCode, int shift) {
    return take({TakenEvent::Kind::KeyDown, keyCode}, [&] {
        window_->keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    });
}

bool Runtime::keyPress(int character) {
    return take({TakenEvent::Kind::KeyPress, character},
                [&] { window_->keyPress(static_cast<std::int16_t>(character)); });
}

bool Runtime::click(MenuItem& item) {
    if (!item.clickable()) {
        return false;
    }
    return take({TakenEvent::Kind::Menu, 0, item.Name}, [&] { window_->click(item); });
}

bool Runtime::clickTextBox() {
    if (!window_->textBox().Visible) {
        return false;
    }
    return take({TakenEvent::Kind::TextBoxClick, 0, window_->textBox().Name}, [&] {
        window_->textBox().Focused = true;
        window_->clickTextBox();
    });
}

bool Runtime::textEdited(std::string text) {
    return take({TakenEvent::Kind::TextEdited, 0, window_->textBox().Name},
                [&] { window_->textBox().Text = std::move(text); });
}

bool Runtime::focusLost() {
    return take({TakenEvent::Kind::FocusLost}, [&] { window_->focusLost(); });
}

bool Runtime::textReplaced(std::size_t at, std::size_t removed, std::string_view inserted) {
    // The edit was made on the text the box showed. Timer events that fell due run first, and if
    // one of them writes the text the edit belongs to a text that is gone.
    Property<std::string>& text = window_->textBox().Text;
    // The listener is reset as the handler starts, so it catches only writes by timer events run
    // before it, not this edit's own replace.
    bool rewritten = false;
    Subscription watching = text.listen([&] { rewritten = true; });
    bool applied = false;
    take({TakenEvent::Kind::TextEdited, 0, window_->textBox().Name}, [&] {
        watching.reset();
        const std::string& current = text.get();
        const std::size_t size = current.size();
        // Written as removed > size - at so that at + removed cannot overflow: size 5, at 3,
        // removed 3 gives 3 > 2 and is refused, while at 5 with removed 0 appends.
        if (rewritten || at > size || removed > size - at) {
            return;
        }
        // A range that cuts a character in two would leave bytes that are no UTF-8.
        const auto insideCharacter = [&](std::size_t i) {
            // A byte of the form 10xxxxxx continues a character; the end of the text (i == size)
            // counts as a boundary.
            return i < size && (static_cast<unsigned char>(current[i]) & 0xC0) == 0x80;
        };
        if (insideCharacter(at) || insideCharacter(at + removed)) {
            return;
        }
        applied = true;
        text.replace(at, removed, inserted);
    });
    // False both when the gate refused the event and when the handler ran but left the text alone.
    return applied;
}

bool Runtime::fire(Timer& timer) {
    if (!timer.running()) {
        return false;
    }
    return take({TakenEvent::Kind::Timer, 0, timer.Name}, [&] { window_->timer(timer); });
}

void Runtime::wake() {
    if (!gate_.isOpen() || hidden_) {
        return;  // a box is open (its close re-plans every timer), or nobody is looking
    }
    runDueTimers();
    planWake();
    if (afterEvent_) {
        afterEvent_();
    }
}

void Runtime::setHidden(bool hidden) {
    if (hidden == hidden_ || gate_.ended()) {
        return;
    }
    hidden_ = hidden;
    if (hidden_) {
        planWakeAfter(std::nullopt);
        return;
    }
    if (gate_.isOpen()) {
        scheduler_.restartAll(now());
        planWake();
    }
}

// Events due before until - kMaxBacklog are dropped: at 1000 ms, those due before 750 ms never
// run. Returning false from the callback stops the batch after a box or End.
void Runtime::runDueTimers() {
    const Nanos until = now();
    batchStopped_ = false;
    timerEventsRun_ += scheduler_.runUntil(
        until,
        [this](Timer& timer) {
            const Nanos due = scheduler_.now();
            // The clock is read only when someone will receive the time.
            const Nanos ran = timerObserver_ || observer_ != nullptr ? now() : 0;
            if (observer_ != nullptr && gate_.isOpen()) {
                observer_->eventStarting(ran);
            }
            if (gate_.deliver([&] { window_->timer(timer); }) && observer_ != nullptr) {
                observer_->eventTaken({TakenEvent::Kind::Timer, 0, timer.Name});
            }
            if (timerObserver_) {
                timerObserver_(timer, due, ran);
            }
            return !batchStopped_ && !gate_.ended();
        },
        until - kMaxBacklog);
}

// The max with 0 makes an overdue timer wake at once rather than with a negative wait.
void Runtime::planWake() {
    if (gate_.ended() || hidden_) {
        planWakeAfter(std::nullopt);
        return;
    }
    const std::optional<Nanos> due = scheduler_.nextDue();
    if (!due) {
        planWakeAfter(std::nullopt);  // nothing to do: sleep until an event arrives
        return;
    }
    planWakeAfter(std::max<Nanos>(0, *due - now()));
}

// Stops at the first key that reaches no handler. Each UTF-16 unit is turned into UTF-8 and
// appended as a TextEdited event of its own.
void Runtime::type(std::u16string_view text) {
    for (char16_t c : text) {
        if (!keyDown(VirtualKey::OfCharacter(c)) || !keyPress(c)) {
            return;
        }
        TextBox& box = window_->textBox();
        if (box.Visible && box.Focused) {
            std::string typed;
            AppendUtf8(typed, c);
            take({TakenEvent::Kind::TextEdited, 0, box.Name}, [&] { box.Text.append(typed); });
        }
    }
}
