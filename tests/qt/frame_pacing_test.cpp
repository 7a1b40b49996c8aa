// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

// How the window paces its frames: a move after a quiet spell is painted at once, a stream of
// moves faster than the display is painted once a refresh, and a key is answered at once
// whatever the stream is doing.

namespace {

class FramePacing : public testing::Test {
protected:
    void SetUp() override {
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view()->framesPainted() > 0; }, 10000));
        QTest::qWait(100);  // a quiet spell
    }
    FormView* view() { return window_.formView(); }
    // Moves the blocker, as a key does, and asks for its frame.
    void move() {
        Shape& blocker = window_.game().shpBlocker;
        blocker.Left = blocker.Left == 192.0f ? 215.0f : 192.0f;
        view()->requestFrame();
    }

    DesktopGame window_;
};

// A tick's frame, and a key's move right after it: neither waits for the next refresh. The
// frame is painted when the event loop next runs, without any time passing for it.
TEST_F(FramePacing, AMoveAfterAQuietSpellIsPaintedAtOnceEvenRightAfterAFrame) {
    for (const char* step : {"the tick's frame", "the key's move just after it"}) {
        SCOPED_TRACE(step);
        for (int i = 0; i < 10; ++i) {
            view()->requestFrame();  // events that changed nothing on screen cost no frame
        }
        const long before = view()->framesPainted();
        move();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(view()->framesPainted(), before + 1);
    }
}

// Moves come faster than the display until one of their frames waits for the refresh; a key then
// sends it at once with its own, without waiting for the refresh.
TEST_F(FramePacing, AKeyNeverWaitsForTheRefreshBehindAStream) {
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        long before = 0;
        bool held = false;
        for (int i = 0; i < 50 && !held; ++i) {
            before = view()->framesPainted();
            move();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            held = view()->framesPainted() == before;
        }
        ASSERT_TRUE(held) << "the moves never got ahead of the display";
        QTest::keyClick(view(), key);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_GT(view()->framesPainted(), before) << "key " << key;
    }
}

// Moves every 2 ms for half a second: at most one frame a refresh, and a couple at the start.
TEST_F(FramePacing, MovesFasterThanTheDisplayArePaintedOnceARefresh) {
    const long before = view()->framesPainted();
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] { move(); });
    ticks.start(2);
    QTest::qWait(500);
    ticks.stop();
    const long frames = view()->framesPainted() - before;
    const double refreshMs = 1000.0 / 60;  // the offscreen screen's refresh rate
    EXPECT_GT(frames, 1);
    EXPECT_LE(frames, static_cast<long>(elapsed.elapsed() / refreshMs) + 3);
}

}  // namespace
