// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

// A dark desktop theme, as GTK's Adwaita-dark gives it: light text on dark faces, and the
// highlight's text white.
namespace {

QPalette DarkPalette() {
    QPalette dark;
    const QColor face(0x35, 0x35, 0x35);
    const QColor text(0xEE, 0xEE, 0xEC);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base,
                            QPalette::AlternateBase, QPalette::ToolTipBase}) {
        dark.setColor(role, face);
    }
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                            QPalette::ToolTipText, QPalette::BrightText}) {
        dark.setColor(role, text);
    }
    dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x1B, 0x1B, 0x1B));
    return dark;
}

double Luminance(QRgb rgb) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a text in `box` of `image` reads: its background is the box's commonest colour, and its
// text the pixel that stands out most from it (a stem's pixel, wholly covered by a glyph).
double TextContrast(const QImage& image, const QRect& box) {
    std::map<QRgb, int> count;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            ++count[image.pixel(x, y) | 0xFF000000u];
        }
    }
    const QRgb background =
        std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double best = 1.0;
    for (const auto& [colour, n] : count) {
        best = std::max(best, Contrast(colour, background));
    }
    return best;
}

class DarkDesktop : public testing::Test {
protected:
    void SetUp() override {
        saved_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    const QPalette& desktopDefault() const { return saved_; }

private:
    QPalette saved_;
};

// What the window shows, grabbed from its backing store as the screen gets it.
QImage OnScreen(DesktopGame& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Every text the client area draws reads at 4.5:1 or better on a dark desktop: the labels
// (score, lives and level read-outs on their white faces among them), the frame's caption and
// the cheat box.
TEST_F(DarkDesktop, EveryTextOfTheFormReads) {
    DesktopGame window;
    KrellixVorn& game = window.game();
    game.txtCheats.Visible = true;
    game.lblBonus.Visible = true;
    window.syncFromModel();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.formView()->framesPainted() > 0; }, 10000));
    const QImage image = OnScreen(window);
    const QPoint origin = window.formView()->mapTo(&window, QPoint(0, 0));

    int texts = 0;
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        const auto* const* label = std::get_if<const Label*>(&control);
        if (label == nullptr || !(*label)->Visible || (*label)->Caption.empty()) {
            continue;
        }
        const Label& l = **label;
        // Inside the border, where there is one.
        const QRect box = QRectF(l.Left, l.Top, l.Width, l.Height)
                              .toAlignedRect()
                              .adjusted(1, 1, -1, -1)
                              .translated(origin);
        EXPECT_GE(TextContrast(image, box), 4.5) << l.Name << " \"" << l.Caption << "\"";
        ++texts;
    }
    EXPECT_GE(texts, 10);

    QGroupBox* frame = window.findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    const QRect caption(frame->mapTo(&window, QPoint(8, 0)),
                        QSize(frame->fontMetrics().horizontalAdvance(frame->title()) + 4,
                              frame->fontMetrics().height()));
    EXPECT_GE(TextContrast(image, caption), 4.5) << "the frame's caption";

    window.cheatBox()->setText("Enter Cheat");
    QApplication::processEvents();
    const QRect cheats(window.cheatBox()->mapTo(&window, QPoint(2, 2)),
                       window.cheatBox()->size() - QSize(4, 4));
    EXPECT_GE(TextContrast(OnScreen(window), cheats), 4.5) << "the cheat box";

    if (const QByteArray path = qgetenv("KRELLIX_DARK_SCREENSHOT"); !path.isEmpty()) {
        window.grab().save(QString::fromLocal8Bit(path));
    }
}

// The client area looks the same on every theme, also when the theme changes while the game
// runs; the menus follow the desktop.
TEST_F(DarkDesktop, TheFormKeepsItsLookWhileTheMenusFollowTheDesktop) {
    DesktopGame window;
    const QImage dark = window.formView()->grab().toImage();
    QApplication::setPalette(QPalette(QColor(0x20, 0x40, 0x60)));
    const QImage other = window.formView()->grab().toImage();
    QApplication::setPalette(desktopDefault());
    QApplication::processEvents();
    const QImage light = window.formView()->grab().toImage();
    EXPECT_TRUE(dark == light);
    EXPECT_TRUE(other == light);
    EXPECT_EQ(window.menuBar()->palette().color(QPalette::ButtonText),
              desktopDefault().color(QPalette::ButtonText));
    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    EXPECT_EQ(window.menuBar()->palette().color(QPalette::ButtonText),
              DarkPalette().color(QPalette::ButtonText));
}

}  // namespace
