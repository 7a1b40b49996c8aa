// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

namespace {

// The "Controls" frame is a widget of its own over the client area: left out of both sides.
QImage WithoutFrame(QImage image, const KrellixVorn& game) {
    // Frame1's Left, Top, Width and Height are used as client coordinates; the image is taken by
    // value, so the caller's copy is not painted over.
    QPainter painter(&image);
    painter.fillRect(
        QRectF(game.Frame1.Left, game.Frame1.Top, game.Frame1.Width, game.Frame1.Height),
        Qt::black);
    return image;
}

// What the screen shows of the client area: the window's backing store, as painted so far.
QImage OnScreen(DesktopGame& window) {
    // mapTo gives the view's offset inside the window, so grabWindow takes only the client area;
    // converting to RGB32 gives it the same format as Painted, so == compares pixels alone.
    FormView* view = window.formView();
    const QPoint origin = view->mapTo(&window, QPoint(0, 0));
    return WithoutFrame(
        window.screen()
            ->grabWindow(window.winId(), origin.x(), origin.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32),
        window.game());
}

// The client area painted whole from the controls' state.
QImage Painted(DesktopGame& window) {
    QImage image(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        window.formView()->paintForm(painter);
    }
    return WithoutFrame(image, window.game());
}

void ShowFrame(DesktopGame& window) {
    // Counting frames from before the request makes the wait end only once the frame asked for has
    // been painted; the 10 s wait uses EXPECT, so a timeout is reported and the comparison still
    // runs.
    const long before = window.formView()->framesPainted();
    window.formView()->requestFrame();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.formView()->framesPainted() > before; }, 10000));
}

struct Change {
    const char* name;
    std::function<void(KrellixVorn&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class PartialFrame : public testing::TestWithParam<Change> {};

// A frame repaints only what changed; the screen must still show every control where it is now
// and nothing where it was.
TEST_P(PartialFrame, TheScreenShowsTheWholeNewState) {
    // The window is shown and its first frame awaited, and the screen must match a whole repaint
    // before any change, so a later mismatch comes from the partial frame.
    DesktopGame window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.formView()->framesPainted() > 0; }, 10000));
    ASSERT_TRUE(OnScreen(window) == Painted(window));

    // The change goes straight into the game's controls; only the next requested frame shows it.
    GetParam().apply(window.game());
    ShowFrame(window);
    EXPECT_TRUE(OnScreen(window) == Painted(window));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PartialFrame,
    testing::Values(
        Change{"BallMovesAway", [](KrellixVorn& g) { g.shpBall.Left = 400; }},
        Change{"BlockStruck",
               [](KrellixVorn& g) {
                   // The block both moves and hides, so its old place must be cleared and nothing
                   // drawn at the new one.
                   g.shpBlock(7).Left = 570;
                   g.shpBlock(7).Visible = false;
               }},
        Change{"PromptBlinksOff", [](KrellixVorn& g) { g.lblStart.Visible = false; }},
        Change{"ScoreGrows", [](KrellixVorn& g) { g.lblScore2.Caption = "1100"; }},
        Change{"PlayfieldFlashesUnderTheBlocks",
               [](KrellixVorn& g) { g.shpBoundaries.FillColor = 0x0000FF; }},
        Change{"PictureShownThroughTheClearPlayfield",
               [](KrellixVorn& g) {
                   g.shpBoundaries.FillStyle = FillStyles::Transparent;
                   g.imgSuperman.Visible = true;
               }},
        Change{"ScoreAlignsRight", [](KrellixVorn& g) { g.lblScore2.Align = Alignment::Right; }},
        Change{"LivesLoseTheirBorder", [](KrellixVorn& g) { g.lblLives2.Bordered = false; }},
        Change{"LevelTurnsClear", [](KrellixVorn& g) { g.lblLevel2.Opaque = false; }},
        Change{"ScoreInAnotherFont",
               [](KrellixVorn& g) {
                   g.lblScore2.LabelFont = Font{"MS Serif", 12};
               }},
        Change{"BallAndBlockerBothMove",
               [](KrellixVorn& g) {
                   // Two controls move in one frame, so the frame must cover both their old and
                   // new places.
                   g.shpBall.Top = 300;
                   g.shpBlocker.Left = 8;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
