// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/headless/headless_runtime.h"
#include "runtime/host_window.h"

// A host runs any game that implements HostWindow. This one only logs what reaches it, so every
// case here holds for any game a host is given, not only ours.

namespace {

using testing::ElementsAre;

class LoggingWindow : public HostWindow {
public:
    explicit LoggingWindow(Services& services) : services_(services) {
        file_.add(fileNew_);
        file_.add(fileQuit_);
        show({.caption = "Logging",
              .clientWidth = 100,
              .clientHeight = 50,
              .paintOrder = &drawn_,
              .frame = &frame_,
              .framePicture = &picture_,
              .textBox = &box_,
              .menuBar = &menus_,
              .timers = {&fast_, &slow_, &blink_}});
    }

    std::vector<std::string> log;
    Timer fast_{"fast", 10, true};
    Timer slow_{"slow", 20, true};
    Timer blink_{"blink", 20, true};
    MenuItem file_{.Name = "file", .Caption = "File"};
    MenuItem fileNew_{.Name = "fileNew", .Caption = "New"};
    MenuItem fileQuit_{.Name = "fileQuit", .Caption = "Quit"};
    TextBox box_{"box", 0, 0, 10, 10, "start"};

private:
    void onLoad() override { log.emplace_back("load"); }
    void onKeyDown(std::int16_t keyCode, std::int16_t shift) override {
        log.push_back("keydown " + std::to_string(keyCode) + " " + std::to_string(shift));
    }
    void onKeyPress(std::int16_t c) override { log.push_back("keypress " + std::to_string(c)); }
    void onTimer(Timer& timer) override { log.push_back(std::string("timer ") + timer.Name); }
    void onClick(MenuItem& item) override {
        log.push_back(std::string("click ") + item.Name);
        if (&item == &fileQuit_) {
            services_.MsgBox("Sure?", MsgBoxButtons::YesNo, std::nullopt);
        }
    }
    void onTextBoxClick() override { log.emplace_back("box click"); }
    void onTextBoxChange() override { log.push_back("box change " + box_.Text.get()); }
    void onFocusLost() override { log.emplace_back("focus lost"); }

    Services& services_;
    std::vector<Drawable> drawn_;
    std::vector<MenuItem*> menus_{&file_};
    Frame frame_{"frame", 0, 0, 10, 10, ""};
    static constexpr GamePicture kPicture{"picture.png"};
    Picture picture_{"picture", 0, 0, 5, 5, &kPicture};
};

struct Hosted {
    EventGate::Counts counts;
    HeadlessRuntime runtime;
    LoggingWindow window{runtime};

    Hosted() {
        runtime.gate().countInto(&counts);
        runtime.attach(window);
        window.load();
        window.log.clear();
    }
};

TEST(HostWindow, TimersDueTogetherReachTheWindowInTieOrder) {
    Hosted h;
    h.runtime.advance(20);
    EXPECT_THAT(h.window.log, ElementsAre("timer fast", "timer fast", "timer slow", "timer blink"));
}

// Every listener of a property hears each write, in the order it was added: a second listener
// (here the test's) does not replace the scheduler's, which still re-plans the timer.
TEST(HostWindow, EveryListenerOfAPropertyHearsEachWriteInOrder) {
    Hosted h;
    std::vector<std::string> heard;
    const Subscription first = h.window.slow_.Interval.listen([&] { heard.emplace_back("first"); });
    const Subscription second =
        h.window.slow_.Interval.listen([&] { heard.emplace_back("second"); });
    h.window.slow_.Interval = 5;
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    EXPECT_EQ(h.runtime.scheduler().dueTime(h.window.slow_), 5 * TimerScheduler::kMillisecond);
}

// A listener hears until its subscription ends, also when it ends while the listeners are told:
// one that stops itself, or another, is not told again; one added meanwhile hears the next write.
TEST(Property, AListenerHearsUntilItsSubscriptionEnds) {
    Property<int> value{0};
    std::vector<std::string> heard;
    Subscription a, b, c, late;
    a = value.listen([&] {
        heard.push_back("a" + std::to_string(value.get()));
        if (value == 2) {
            a.reset();  // itself
            b.reset();  // the next in line
            late = value.listen([&] { heard.push_back("late" + std::to_string(value.get())); });
        }
    });
    b = value.listen([&] { heard.push_back("b" + std::to_string(value.get())); });
    c = value.listen([&] { heard.push_back("c" + std::to_string(value.get())); });
    value = 1;
    value = 2;
    value = 3;
    Subscription moved = std::move(c);
    value = 4;
    moved.reset();
    value = 5;
    EXPECT_THAT(heard,
                ElementsAre("a1", "b1", "c1", "a2", "c2", "c3", "late3", "c4", "late4", "late5"));
}

// The runtime and the game may be declared, and so destroyed, in either order: whichever goes
// first leaves nothing behind that the other reaches. Under the address sanitizer a listener
// left behind fails here.
TEST(HostWindow, TheRuntimeAndTheGameEndInEitherOrder) {
    {
        SCOPED_TRACE("the runtime goes first");
        auto runtime = std::make_unique<HeadlessRuntime>();
        auto window = std::make_unique<LoggingWindow>(*runtime);
        runtime->attach(*window);
        runtime.reset();
        window->slow_.Interval = 5;  // no scheduler hears it any more
        window->fast_.Enabled = false;
        window->box_.Text = "typed";  // nor a gate the handler start
        EXPECT_THAT(window->log, ElementsAre("box change typed"));
    }
    {
        SCOPED_TRACE("the game goes first");
        auto runtime = std::make_unique<HeadlessRuntime>();
        auto window = std::make_unique<LoggingWindow>(*runtime);
        runtime->attach(*window);
        runtime->advance(10);
        window.reset();
        runtime.reset();  // its scheduler and gate listened to the game's parts
    }
}

TEST(HostWindow, TheTextBoxChangesOnlyWhenItsTextDoes) {
    Hosted h;
    h.window.box_.Text = "start";  // the same text
    h.window.box_.Text = "typed";
    h.window.box_.Text = "typed";
    EXPECT_THAT(h.window.log, ElementsAre("box change typed"));
}

// Keys carry their code and shift state; a click reaches the window only on an enabled item
// without a sub-menu, and the text box only while it is shown.
TEST(HostWindow, EventsReachTheirEntryPoints) {
    struct Case {
        const char* name;
        std::function<void(Hosted&)> send;
        std::vector<std::string> reached;
    };
    const Case kCases[] = {
        {"key down", [](Hosted& h) { h.runtime.keyDown(37); }, {"keydown 37 0"}},
        {"key press", [](Hosted& h) { h.runtime.keyPress(32); }, {"keypress 32"}},
        {"menu item", [](Hosted& h) { h.runtime.menu(h.window.fileNew_); }, {"click fileNew"}},
        {"menu with items", [](Hosted& h) { h.runtime.menu(h.window.file_); }, {}},
        {"disabled menu",
         [](Hosted& h) {
             h.window.file_.Enabled = false;
             h.runtime.menu(h.window.fileNew_);
         },
         {}},
        {"hidden text box", [](Hosted& h) { h.runtime.clickCheats(); }, {}},
        {"shown text box",
         [](Hosted& h) {
             h.window.box_.Visible = true;
             h.runtime.clickCheats();
         },
         {"box click"}},
        {"focus lost", [](Hosted& h) { h.runtime.focusLost(); }, {"focus lost"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Hosted h;
        c.send(h);
        EXPECT_EQ(h.window.log, c.reached);
    }
}

// The gate hears every handler start, also one whose event came round it while a box was open.
TEST(HostWindow, AHandlerStartedWhileABoxIsOpenIsCounted) {
    Hosted h;
    h.runtime.menu(h.window.fileQuit_);  // opens a box and closes it again: nothing wrong
    EXPECT_EQ(h.counts.boxesShown, 1);
    EXPECT_EQ(h.counts.startedWhileBoxOpen, 0);

    h.runtime.gate().boxOpened();
    h.window.keyPress(32);                // straight to the window, round the gate
    h.window.box_.Text = "changed";       // a Change raised by a write
    EXPECT_FALSE(h.runtime.keyDown(37));  // the gate turns these away
    EXPECT_FALSE(h.runtime.focusLost());
    h.runtime.gate().boxClosed();
    EXPECT_EQ(h.counts.startedWhileBoxOpen, 2);
    EXPECT_EQ(h.counts.refusedDuringBox, 2);
}

// Handlers never overlap: an event that comes while one runs (a nested event loop, a timer
// run from inside a handler) is turned away, not run inside it.
TEST(HostWindow, AnEventDuringARunningHandlerIsTurnedAway) {
    Hosted h;
    bool ran = false;
    ASSERT_TRUE(h.runtime.gate().deliver([&] {
        ran = true;
        EXPECT_FALSE(h.runtime.gate().isOpen());
        EXPECT_FALSE(h.runtime.keyDown(37));
    }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(h.runtime.gate().isOpen());
    EXPECT_EQ(h.counts.refused, 1);
    EXPECT_EQ(h.window.log, std::vector<std::string>{});
}

}  // namespace
