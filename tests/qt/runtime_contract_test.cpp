// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/headless/headless_runtime.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/runtime.h"

// Every host keeps the same rules: the same situations give the same events, whichever runtime
// runs them. The headless runtime runs on its virtual clock; the others on a real clock that the
// test moves, waking them when they planned, as an event loop on an idle machine would.

namespace {

using Nanos = TimerScheduler::Nanos;
constexpr Nanos kMs = TimerScheduler::kMillisecond;

// A window that logs each handler as "what@ms" and lets the situation react to it.
class ContractWindow : public HostWindow {
public:
    explicit ContractWindow(Services& services) : services_(services) {
        menu_.add(item_);
        show({.caption = "Contract",
              .clientWidth = 100,
              .clientHeight = 50,
              .paintOrder = &drawn_,
              .frame = &frame_,
              .framePicture = &picture_,
              .textBox = &box_,
              .menuBar = &menus_,
              .timers = {&a_, &b_, &c_}});
    }

    // Told of each handler as it starts, after it is logged.
    std::function<void(ContractWindow&, const std::string& what)> react;
    // The clock the log shows, in milliseconds.
    std::function<long()> clock;
    std::vector<std::string> log;

    // What handlers do.
    void box() {
        note("box");
        services_.MsgBox("Sure?", MsgBoxButtons::YesNo, std::nullopt);
    }
    void end() {
        note("end");
        services_.End();
    }

    // Each once at most; an "A" also from the timer of that name.
    bool first(const std::string& what) { return seen_.insert(what).second; }

    Timer a_{"A", 100, true};
    Timer b_{"B", 100, true};
    Timer c_{"C", 40, true};
    MenuItem menu_{.Name = "menu", .Caption = "Menu"};
    MenuItem item_{.Name = "item", .Caption = "Item"};
    TextBox box_{"box", 0, 0, 10, 10, ""};

private:
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(clock())); }
    void handler(const std::string& what) {
        note(what);
        if (react) {
            react(*this, what);
        }
    }

    void onLoad() override {}
    void onKeyDown(std::int16_t, std::int16_t) override { handler("keydown"); }
    void onKeyPress(std::int16_t) override { handler("keypress"); }
    void onTimer(Timer& timer) override { handler(timer.Name); }
    void onClick(MenuItem&) override { handler("click"); }
    void onTextBoxClick() override { handler("boxclick"); }
    void onTextBoxChange() override { handler("boxchange"); }
    void onFocusLost() override { handler("focuslost"); }

    Services& services_;
    std::set<std::string> seen_;
    std::vector<Drawable> drawn_;
    std::vector<MenuItem*> menus_{&menu_};
    Frame frame_{"frame", 0, 0, 10, 10, ""};
    Picture picture_{"picture", 0, 0, 5, 5, nullptr};
};

// One runtime with the window on it, as a host drives it.
class Host {
public:
    virtual ~Host() = default;
    virtual Runtime& runtime() = 0;
    virtual ContractWindow& window() = 0;
    // Time passes, and the runtime is woken whenever it is due.
    virtual void advance(long ms) = 0;
    // Runs while each box is open, before it is answered with its default.
    std::function<void()> whileBoxOpen;

protected:
    void start() {
        window().clock = [this] { return static_cast<long>(runtime().scheduler().now() / kMs); };
        window().load();
    }
};

class HeadlessHost : public Host {
public:
    HeadlessHost() {
        runtime_.attach(window_);
        start();
    }
    Runtime& runtime() override { return runtime_; }
    ContractWindow& window() override { return window_; }
    void advance(long ms) override { runtime_.advance(ms); }

private:
    // The box's line is written while the box is open.
    HeadlessRuntime runtime_{[this](std::string_view line) {
        if (line.starts_with("msgbox") && whileBoxOpen) {
            whileBoxOpen();
        }
    }};
    ContractWindow window_{runtime_};
};

// The one runtime on a clock the test moves: it wakes when it planned to.
class FakeClockRuntime : public Runtime {
public:
    Nanos clock = 0;
    std::optional<Nanos> plannedWake;
    std::function<void()> whileBoxOpen;

    void attach(HostWindow& window) { attachWindow(window); }
    void Beep() override {}

protected:
    Nanos now() const override { return clock; }
    void planWakeAfter(std::optional<Nanos> wait) override {
        plannedWake = wait ? std::optional<Nanos>(clock + *wait) : std::nullopt;
    }
    int showBox(const std::string&, MsgBoxButtons buttons,
                const std::optional<std::string>&) override {
        if (whileBoxOpen) {
            whileBoxOpen();
        }
        return buttons == MsgBoxButtons::YesNo ? vbYes : vbOK;
    }
    void programEnded() override {}
};

class FakeClockHost : public Host {
public:
    FakeClockHost() {
        runtime_.whileBoxOpen = [this] {
            if (whileBoxOpen) {
                whileBoxOpen();
            }
        };
        runtime_.attach(window_);
        start();
    }
    Runtime& runtime() override { return runtime_; }
    ContractWindow& window() override { return window_; }
    void advance(long ms) override {
        const Nanos until = runtime_.clock + ms * kMs;
        while (runtime_.plannedWake && *runtime_.plannedWake <= until) {
            runtime_.clock = std::max(runtime_.clock, *runtime_.plannedWake);
            runtime_.wake();
        }
        runtime_.clock = until;
    }
    void passTime(long ms) { runtime_.clock += ms * kMs; }

private:
    FakeClockRuntime runtime_;
    ContractWindow window_{runtime_};
};

// The desktop's runtime with real message boxes, answered by a click on their default button.
class QtHost : public Host {
public:
    QtHost() {
        runtime_.setClock([this] { return clock_; });
        answerer_.setInterval(0);
        QObject::connect(&answerer_, &QTimer::timeout, [this] { answer(); });
        answerer_.start();
        runtime_.attach(window_, nullptr);
        start();
    }
    Runtime& runtime() override { return runtime_; }
    ContractWindow& window() override { return window_; }
    // The QTimer the runtime starts may also fire while a box's own loop runs; the box keeps it
    // out. The test wakes it at the due time it planned.
    void advance(long ms) override {
        const Nanos until = clock_ + ms * kMs;
        for (auto due = runtime_.scheduler().nextDue(); due && *due <= until && !runtime_.ended();
             due = runtime_.scheduler().nextDue()) {
            clock_ = std::max(clock_, *due);
            runtime_.wake();
        }
        clock_ = until;
    }
    void passTime(long ms) { clock_ += ms * kMs; }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == answered_) {
            return;
        }
        answered_ = box;
        if (whileBoxOpen) {
            whileBoxOpen();
        }
        box->defaultButton() != nullptr ? box->defaultButton()->click() : box->accept();
    }

    Nanos clock_ = 0;
    QtRuntime runtime_;
    ContractWindow window_{runtime_};
    QTimer answerer_;
    QMessageBox* answered_ = nullptr;
};

enum class Kind { Headless, FakeClock, Qt };

std::unique_ptr<Host> Make(Kind kind) {
    switch (kind) {
        case Kind::Headless:
            return std::make_unique<HeadlessHost>();
        case Kind::FakeClock:
            return std::make_unique<FakeClockHost>();
        case Kind::Qt:
            return std::make_unique<QtHost>();
    }
    return nullptr;
}

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Headless:
            return "Headless";
        case Kind::FakeClock:
            return "FakeClock";
        case Kind::Qt:
            return "Qt";
    }
    return "";
}

struct Situation {
    const char* name;
    std::function<void(Host&)> play;
    std::vector<std::string> log;
    bool ends = false;
};

// The window's timers are A and B every 100 ms and C every 40 ms, in the tie order A, B, C.
// Each situation runs to 500 ms or beyond, so what it leaves planned shows.
std::vector<Situation> Situations() {
    std::vector<Situation> s = {
        {"TiedTimersRunInTieOrder",
         [](Host& h) { h.advance(200); },
         {"C@40", "C@80", "A@100", "B@100", "C@120", "C@160", "A@200", "B@200", "C@200"}},
        {"ABoxInTheFirstOfTiedTimersEndsTheirMoment",
         [](Host& h) {
             h.window().react = [](ContractWindow& w, const std::string& what) {
                 if (what == "A" && w.first("A")) {
                     w.box();
                 }
             };
             h.advance(250);
         },
         {"C@40", "C@80", "A@100", "box@100", "C@140", "C@180", "A@200", "B@200", "C@220"}},
        {"ABoxWhenTimersHaveJustRunPlansThemAnew",
         [](Host& h) {
             h.window().react = [](ContractWindow& w, const std::string& what) {
                 if (what == "keydown") {
                     w.box();
                 }
             };
             h.advance(100);
             h.runtime().keyDown(37);
             h.advance(100);
         },
         {"C@40", "C@80", "A@100", "B@100", "keydown@100", "box@100", "C@140", "C@180", "A@200",
          "B@200"}},
        {"EndFromATimerEndsTheBatch",
         [](Host& h) {
             h.window().react = [](ContractWindow& w, const std::string& what) {
                 if (what == "A") {
                     w.end();
                 }
             };
             h.advance(500);
         },
         {"C@40", "C@80", "A@100", "end@100"},
         true},
        {"EndAfterTheBoxIsAnswered",
         [](Host& h) {
             h.window().react = [](ContractWindow& w, const std::string& what) {
                 if (what == "click") {
                     w.box();
                     w.end();
                 }
             };
             h.advance(50);
             h.runtime().click(h.window().item_);
             h.advance(500);
         },
         {"C@40", "click@50", "box@50", "end@50"},
         true},
        {"EndWhileTheBoxIsOpen",
         [](Host& h) {
             h.window().react = [](ContractWindow& w, const std::string& what) {
                 if (what == "C") {
                     w.box();
                 }
             };
             h.whileBoxOpen = [&h] { h.runtime().End(); };
             h.advance(500);
         },
         {"C@40", "box@40"},
         true},
    };

    // A box from any handler that is not a due timer's: every timer is planned one Interval on
    // from the moment it closes.
    struct Road {
        const char* name;
        const char* handler;
        std::function<void(Host&)> send;
    };
    const Road roads[] = {
        {"KeyDown", "keydown", [](Host& h) { h.runtime().keyDown(37); }},
        {"KeyPress", "keypress", [](Host& h) { h.runtime().keyPress(32); }},
        {"MenuClick", "click", [](Host& h) { h.runtime().click(h.window().item_); }},
        {"TextBoxClick", "boxclick", [](Host& h) { h.runtime().clickTextBox(); }},
        {"TextBoxChange", "boxchange", [](Host& h) { h.runtime().textEdited("x"); }},
        {"TimerOutOfTurn", "A", [](Host& h) { h.runtime().fire(h.window().a_); }},
    };
    for (const Road& road : roads) {
        const std::string handler = road.handler;
        s.push_back({road.name,
                     [handler, send = road.send](Host& h) {
                         h.window().box_.Visible = true;
                         h.window().react = [handler](ContractWindow& w, const std::string& what) {
                             if (what == handler && w.first(handler)) {
                                 w.box();
                             }
                         };
                         h.advance(50);
                         send(h);
                         h.advance(100);
                     },
                     {"C@40", handler + "@50", "box@50", "C@90", "C@130", "A@150", "B@150"}});
    }
    return s;
}

void PrintTo(const Situation& s, std::ostream* os) {
    *os << s.name;
}
void PrintTo(Kind kind, std::ostream* os) {
    *os << Name(kind);
}

class Contract : public testing::TestWithParam<std::tuple<Kind, Situation>> {};

TEST_P(Contract, EveryRuntimeRunsTheSameEvents) {
    const auto& [kind, situation] = GetParam();
    const std::unique_ptr<Host> host = Make(kind);
    EventGate::Counts counts;
    host->runtime().gate().countInto(&counts);

    situation.play(*host);
    EXPECT_EQ(host->window().log, situation.log);
    EXPECT_EQ(host->runtime().ended(), situation.ends);
    EXPECT_EQ(counts.startedWhileBoxOpen, 0);
    if (situation.ends) {
        EXPECT_FALSE(host->runtime().keyDown(37));
        host->advance(1000);
        EXPECT_EQ(host->window().log, situation.log);
    }
    host->runtime().gate().countInto(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Runtimes, Contract,
                         testing::Combine(testing::Values(Kind::Headless, Kind::FakeClock,
                                                          Kind::Qt),
                                          testing::ValuesIn(Situations())),
                         [](const auto& info) {
                             return std::string(Name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// On a real clock a box may stay open while timers fall due: none of them is owed, and each is
// next due one Interval after the box closed.
TEST(RealClockContract, ABoxOpenWhileTimersFallDueOwesNone) {
    const auto play = [](Host& h, const std::function<void(long)>& passTime) {
        h.window().react = [](ContractWindow& w, const std::string& what) {
            if (what == "keydown") {
                w.box();
            }
        };
        h.whileBoxOpen = [passTime] { passTime(170); };
        h.advance(50);
        h.runtime().keyDown(37);
        h.advance(150);
    };
    const std::vector<std::string> log = {"C@40",  "keydown@50", "box@50", "C@260",
                                          "C@300", "A@320",      "B@320",  "C@340"};
    FakeClockHost fake;
    play(fake, [&](long ms) { fake.passTime(ms); });
    QtHost qt;
    play(qt, [&](long ms) { qt.passTime(ms); });
    EXPECT_EQ(fake.window().log, qt.window().log);
    EXPECT_THAT(fake.window().log, testing::ElementsAreArray(log));
}

// After a stall (a suspended machine, a window dragged, a loaded host) the game catches up on
// what fell due in the last quarter of a second and drops what is older, keeping the beat.
struct Stall {
    const char* name;
    long wakeAt;  // the first wake-up since 0, in ms
    std::vector<std::string> log;
};

void PrintTo(const Stall& s, std::ostream* os) {
    *os << s.name;
}

class CatchUp : public testing::TestWithParam<Stall> {};

TEST_P(CatchUp, EventsLateByMoreThanAQuarterSecondAreDropped) {
    const Stall& stall = GetParam();
    const auto play = [&stall](Host& h, const std::function<void(long)>& passTime) {
        passTime(stall.wakeAt);
        h.runtime().wake();
        h.advance(50);
    };
    FakeClockHost fake;
    play(fake, [&](long ms) { fake.passTime(ms); });
    QtHost qt;
    play(qt, [&](long ms) { qt.passTime(ms); });
    EXPECT_THAT(fake.window().log, testing::ElementsAreArray(stall.log));
    EXPECT_EQ(qt.window().log, fake.window().log);
}

INSTANTIATE_TEST_SUITE_P(Stalls, CatchUp,
                         testing::Values(
                             // C@40 is 200 ms late: everything is replayed.
                             Stall{"AllWithinAQuarterSecond",
                                   240,
                                   {"C@40", "C@80", "A@100", "B@100", "C@120", "C@160", "A@200",
                                    "B@200", "C@200", "C@240", "C@280"}},
                             // C@40 and C@80 are 300 and 260 ms late; A@100 is 240.
                             Stall{"OlderThanAQuarterSecond",
                                   340,
                                   {"A@100", "B@100", "C@120", "C@160", "A@200", "B@200", "C@200",
                                    "C@240", "C@280", "A@300", "B@300", "C@320", "C@360"}},
                             // Two seconds asleep: only the last quarter second's events run.
                             Stall{"TwoSecondsAsleep",
                                   2000,
                                   {"C@1760", "A@1800", "B@1800", "C@1800", "C@1840", "C@1880",
                                    "A@1900", "B@1900", "C@1920", "C@1960", "A@2000", "B@2000",
                                    "C@2000", "C@2040"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
