// SPDX-License-Identifier: MIT
#include "runtime/recorder.h"

#include <algorithm>

namespace {
constexpr std::int64_t kMs = TimerScheduler::kMillisecond;

// The driver takes codes as 16-bit numbers, as the window's handlers do.
std::string Code(int code) {
    return std::to_string(static_cast<std::uint16_t>(code));
}
}  // namespace

Recorder::Recorder(LineSink sink, StateLine stateLine)
    : sink_(std::move(sink)), stateLine_(std::move(stateLine)) {}

void Recorder::write(std::string_view line) {
    if (failed_ || finished_) {
        return;
    }
    failed_ = !sink_(line);
}

void Recorder::attached(HostWindow& window, Nanos now) {
    window_ = &window;
    start_ = now;
    driverTimers_.attach(window.timersInTieOrder(), 0);
    write("# A game of " + std::string(window.caption()) +
          ", recorded as it was played; the headless driver plays it again.");
}

void Recorder::advance(std::int64_t toMs) {
    if (toMs > clockMs_) {
        write("advance " + std::to_string(toMs - clockMs_));
        clockMs_ = toMs;
        driverTimers_.setNow(clockMs_ * kMs);
    }
}

void Recorder::moveClockTo(Nanos now) {
    const std::int64_t target = std::max(clockMs_, (now - start_ - boxTime_) / kMs);
    while (clockMs_ < target) {
        const std::optional<Nanos> due = driverTimers_.nextDue();
        if (!due || *due / kMs > target) {
            advance(target);
            return;
        }
        advance(*due / kMs - 1);
        // Every timer due at the next millisecond counts again from here.
        bool pushed = false;
        for (Timer* timer : window_->timersInTieOrder()) {
            const std::optional<Nanos> timerDue = driverTimers_.dueTime(*timer);
            if (timerDue && *timerDue / kMs == clockMs_ + 1 && timer->Interval.get() > 1) {
                write("set " + std::string(timer->Name) + ".Enabled true");
                driverTimers_.restart(*timer);
                pushed = true;
            }
        }
        if (!pushed) {
            return;  // a timer of Interval 1 holds the clock; the order of events is what counts
        }
    }
}

void Recorder::eventStarting(Nanos now) {
    if (window_ == nullptr) {
        return;
    }
    moveClockTo(now);
    stateBefore_ = stateLine_();
    inEvent_ = true;
}

void Recorder::eventTaken(const TakenEvent& event) {
    inEvent_ = false;
    if (finished_) {
        return;
    }
    if (ended_) {
        // The event that ended the game is the record's last line.
        for (const std::string& line : closing(stateBefore_)) {
            write(line);
        }
    }
    using Kind = TakenEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
            write("keydown " + Code(event.code));
            break;
        case Kind::KeyPress:
            write("keypress " + Code(event.code));
            break;
        case Kind::Menu:
            write("menu " + std::string(event.name));
            break;
        case Kind::TextBoxClick:
            write("click " + std::string(event.name));
            break;
        case Kind::TextEdited:
            if (event.text.find('\n') != std::string_view::npos ||
                (!event.text.empty() && event.text.back() == '\r')) {
                write("# the text box's text held a line break, which no line can carry");
            } else {
                write("set " + std::string(event.name) + ".Text " + std::string(event.text));
            }
            break;
        case Kind::FocusLost:
            write("focuslost");
            break;
        case Kind::Timer:
            write("timer " + std::string(event.name));
            break;
        case Kind::Work:
            break;
    }
    finished_ = ended_;
}

void Recorder::boxClosed(MsgBoxButtons buttons, int reply, Nanos opened, Nanos closed) {
    if (window_ == nullptr) {
        return;
    }
    if (buttons == MsgBoxButtons::YesNo) {
        write("answer " + std::to_string(reply));
    }
    boxTime_ += std::max<Nanos>(0, closed - opened);
    // The driver's box takes no time and restarts every running timer's count, as the window's.
    driverTimers_.restartAll(clockMs_ * kMs);
}

void Recorder::ended() {
    ended_ = true;
    if (!inEvent_) {
        finish(stateLine_());
    }
}

std::vector<std::string> Recorder::closing(const std::string& windowState) {
    return {"state", "# state " + windowState};
}

void Recorder::finish(const std::string& windowState) {
    if (finished_ || window_ == nullptr) {
        return;
    }
    for (const std::string& line : closing(windowState)) {
        write(line);
    }
    finished_ = true;
}

std::vector<std::string> Recorder::closingLines() const {
    if (finished_ || window_ == nullptr) {
        return {};
    }
    // Inside an event (a box it opened waits) the record holds nothing of it yet: the driver
    // stands where the event began.
    return closing(inEvent_ ? stateBefore_ : stateLine_());
}
