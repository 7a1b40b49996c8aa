// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <functional>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

namespace {

// Frame renders the client area through the view's own paintForm into an image of the client size,
// so it goes through the same cached painting as the window does and reuses the caches the window
// already holds.
QImage Frame(DesktopGame& window) {
    QImage image(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight,
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    window.formView()->paintForm(painter);
    return image;
}

// apply edits a window's controls; some changes paint frames between their steps, so the caches
// hold older states when the last step is made.
struct Change {
    const char* name;
    std::function<void(DesktopGame&)> apply;
};

// gtest prints the parameter's name instead of its bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class PaintCache : public testing::TestWithParam<Change> {};

// The painter keeps texts, fonts, pens, brushes and pictures from frame to frame. A window that
// has painted before a change must show exactly what a window painting it for the first time
// shows.
TEST_P(PaintCache, AFrameAfterAChangeMatchesAFreshWindow) {
    // The used window paints once before the change, so each cache is already filled with the
    // starting state.
    DesktopGame used;
    Frame(used);
    GetParam().apply(used);
    const QImage afterChange = Frame(used);

    // The fresh window goes through the same change, including any frames painted inside apply.
    DesktopGame fresh;
    GetParam().apply(fresh);
    const QImage expected = Frame(fresh);

    EXPECT_TRUE(afterChange == expected);
    // Comparing with an untouched window's frame shows the change is drawn at all; without it a
    // change the painter ignored would still pass the first check.
    EXPECT_FALSE(afterChange == Frame(*std::make_unique<DesktopGame>()));  // the change shows
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PaintCache,
    testing::Values(Change{"ScoreCaption",
                           [](DesktopGame& w) { w.game().lblScore2.Caption = "1100"; }},
                    Change{"CaptionBackToAnEarlierText",
                           [](DesktopGame& w) {
                               // The caption is painted with "2" and then set to "3", so a cache
                               // of texts must hand back the entry for the new caption and not
                               // keep the last one drawn.
                               w.game().lblLives2.Caption = "2";
                               Frame(w);
                               w.game().lblLives2.Caption = "3";
                               w.game().lblLevel2.Caption = "4";
                           }},
                    Change{"PromptColours",
                           [](DesktopGame& w) {
                               w.game().lblStart.BackColor = 0x000000;
                               w.game().lblStart.ForeColor = 0xFFFFFF;
                           }},
                    Change{"PlayfieldFlashes",
                           [](DesktopGame& w) {
                               // The fill is painted blue and then set back to black, so the last
                               // frame must not keep the blue a cached brush held.
                               w.game().shpBoundaries.FillColor = 0x0000FF;
                               Frame(w);
                               w.game().shpBoundaries.FillColor = 0x000000;
                           }},
                    Change{"BallColourAndPlace",
                           [](DesktopGame& w) {
                               w.game().shpBall.FillColor = 0xFF0000;
                               w.game().shpBall.Left = 300;
                           }},
                    Change{"PictureShownThroughTheClearPlayfield",
                           [](DesktopGame& w) {
                               // A transparent playfield lets the picture behind it show through.
                               w.game().shpBoundaries.FillStyle = FillStyles::Transparent;
                               w.game().imgGreen.Visible = true;
                           }},
                    Change{"LabelAlignmentFontAndBorder",
                           [](DesktopGame& w) {
                               // Alignment and then font are each painted before the next change,
                               // so every cached text layout of the label must be rebuilt.
                               w.game().lblScore2.Align = Alignment::Left;
                               Frame(w);
                               w.game().lblScore2.LabelFont = Font{"MS Serif", 12, true};
                               Frame(w);
                               w.game().lblScore2.Bordered = false;
                               w.game().lblScore2.Opaque = false;
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
