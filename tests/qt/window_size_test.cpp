// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "desktop/desktop_game.h"
#include "playfield/menus.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/system_colours.h"

// The window made larger than the form: the form drawn as one, scaled, and every place where a
// window position meets a form position scaled with it.

namespace {

using Nanos = TimerScheduler::Nanos;

// A shown game window whose client area is `size`, at the start prompt with the prompt shown
// and its clock stopped, so that two windows draw the same state.
class SizedWindow {
public:
    explicit SizedWindow(QSize size) {
        window_.runtime().gate().countInto(&counts_);
        window_.runtime().setClock([] { return Nanos{0}; });
        window_.game().tmrStart.Enabled = false;
        window_.game().lblStart.Visible = true;
        window_.show();
        window_.resize(size + QSize(0, window_.menuBar()->sizeHint().height()));
        QApplication::processEvents();
    }

    DesktopGame& window() { return window_; }
    FormView* view() { return window_.formView(); }
    long delivered() const { return counts_.delivered; }
    QImage grab() { return view()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private:
    DesktopGame window_;
    EventGate::Counts counts_;
};

constexpr QSize kForm(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight);

struct Size {
    const char* name;
    QSize client;
    qreal scale;
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.name;
}

class ScaledForm : public testing::TestWithParam<Size> {};

// Every pixel of the larger window whose place in the form lies in a patch of one colour in the
// form's own frame has that colour: the form is today's frame scaled, away from the edges that
// smoothing and text rendered at the larger size may move by a fraction of a form pixel. Around
// the form, the client area is the form's background.
TEST_P(ScaledForm, IsTheFormsOwnFrameScaled) {
    SizedWindow own(kForm);
    ASSERT_EQ(own.view()->size(), kForm);
    ASSERT_EQ(own.view()->scale(), 1.0);
    const QImage reference = own.grab();

    SizedWindow scaled(GetParam().client);
    ASSERT_EQ(scaled.view()->size(), GetParam().client);
    const qreal scale = scaled.view()->scale();
    EXPECT_NEAR(scale, GetParam().scale, 0.005);
    const QImage image = scaled.grab();
    const QRect form = scaled.view()->toView(QRectF(QPoint(0, 0), kForm));
    EXPECT_NEAR(form.center().x(), image.rect().center().x(), 1) << "centred across";

    const QRgb background = ResolveColour(SystemColour::ButtonFace).rgb();
    long compared = 0;
    long wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!form.adjusted(-1, -1, 1, 1).contains(x, y)) {
                wrong += pixel != background;
                continue;
            }
            const QPointF at = (QPointF(x + 0.5, y + 0.5) - scaled.view()->origin()) / scale;
            const QPoint source(std::min(static_cast<int>(at.x()), kForm.width() - 1),
                                std::min(static_cast<int>(at.y()), kForm.height() - 1));
            const QRect patch = QRect(source - QPoint(2, 2), QSize(5, 5)) & reference.rect();
            const QRgb colour = reference.pixel(source);
            bool plain = true;
            for (int py = patch.top(); py <= patch.bottom() && plain; ++py) {
                for (int px = patch.left(); px <= patch.right() && plain; ++px) {
                    plain = reference.pixel(px, py) == colour;
                }
            }
            if (plain && patch.width() == 5 && patch.height() == 5) {
                ++compared;
                wrong += pixel != colour;
            }
        }
    }
    EXPECT_GT(compared, image.width() * image.height() / 2);
    EXPECT_EQ(wrong, 0) << "of " << compared;
}

INSTANTIATE_TEST_SUITE_P(Window, ScaledForm,
                         testing::Values(Size{"OneAndAHalf", QSize(960, 648), 1.5},
                                         Size{"Twice", QSize(1280, 864), 2.0},
                                         Size{"Thrice", QSize(1920, 1296), 3.0},
                                         Size{"WiderThanTheForm", QSize(1100, 648), 1.5},
                                         // Full screen on 1920 by 1080, under a menu bar
                                         Size{"FullScreenHD", QSize(1920, 1060), 1060.0 / 432}),
                         [](const auto& info) { return std::string(info.param.name); });

// At twice the size the cheat box lies where the form's box is drawn, with its text twice as
// large; a click there reaches it and gives it the focus, and what is typed reaches the game.
TEST(ScaledWindow, TheCheatBoxIsWhereItIsDrawnAndTakesClicksAndTyping) {
    SizedWindow scaled(kForm * 2);
    scaled.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scaled.window()));
    KrellixVorn& game = scaled.window().game();
    game.tmrStart.Enabled = true;
    scaled.window().action(game.menu("mnuSettingsCheats"))->trigger();
    QLineEdit* box = scaled.window().cheatBox();
    ASSERT_TRUE(box->isVisible());

    const TextBox& drawn = game.textBox();
    const QRect expected(static_cast<int>(drawn.Left) * 2, static_cast<int>(drawn.Top) * 2,
                         static_cast<int>(drawn.Width) * 2, static_cast<int>(drawn.Height) * 2);
    EXPECT_EQ(box->geometry(), expected);
    EXPECT_EQ(box->font().pixelSize(), 2 * ControlPainter::fontFor(kWindowFont).pixelSize());

    const QPoint inside = expected.center();
    ASSERT_EQ(scaled.view()->childAt(inside), box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFrom(scaled.view(), inside));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(game.txtCheats.Focused);
    QTest::keyClicks(box, "tolpa");
    EXPECT_EQ(game.txtCheats.Text.get(), "tolpa");
    EXPECT_TRUE(game.imgGreen.Visible);
}

// What a screen reader is told of each label's place lies over the label as it is drawn, at
// twice the size: its box is the label's box scaled, and the label's text is drawn inside it.
TEST(ScaledWindow, TheScreenReadersBoxesLieOverTheDrawnLabels) {
    SizedWindow scaled(kForm * 2);
    const QImage image = scaled.grab();
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(scaled.view());
    ASSERT_NE(form, nullptr);
    const QPoint viewOrigin = scaled.view()->mapToGlobal(QPoint(0, 0));
    int labels = 0;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface* child = form->child(i);
        if (child->role() != QAccessible::StaticText || child->state().invisible) {
            continue;
        }
        ++labels;
        const QString name = child->text(QAccessible::Name);
        const QRect box = child->rect().translated(-viewOrigin);
        for (const HostWindow::Drawable& drawn : scaled.window().game().paintOrder()) {
            const auto* label = std::get_if<const Label*>(&drawn);
            if (label != nullptr && (*label)->Caption == name.toStdString() && (*label)->Visible) {
                const Label& l = **label;
                EXPECT_EQ(box, QRect(static_cast<int>(l.Left) * 2, static_cast<int>(l.Top) * 2,
                                     static_cast<int>(l.Width) * 2, static_cast<int>(l.Height) * 2))
                    << name.toStdString();
            }
        }
        // The text's ink: pixels inside the box darker than its paper.
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                ink += qGray(image.pixel(x, y)) < 100;
            }
        }
        EXPECT_GT(ink, 20) << name.toStdString() << " has no text drawn under its box";
    }
    EXPECT_GE(labels, 5);
}

struct WindowKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // as the platform sends it
    qreal scaleAfter;  // from a window at 1.5 times the form; 0: left as it was
    bool reachesGame;
};

// The window's own keys size the window and never reach the game: the game, at its prompt,
// would start on any character. The same keys without Ctrl are the game's.
TEST(ScaledWindow, TheWindowsKeysSizeTheWindowAndNeverReachTheGame) {
    const WindowKeyCase kKeys[] = {
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", 1.0, false},
        {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier, "-", 1.0, false},
        {"Ctrl+Minus on the number pad", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier,
         "-", 1.0, false},
        {"Ctrl+Equal", Qt::Key_Equal, Qt::ControlModifier, "=", 0, false},
        {"Ctrl+Shift+Plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", 0, false},
        {"F11", Qt::Key_F11, Qt::NoModifier, "", 0, false},
        {"0", Qt::Key_0, Qt::NoModifier, "0", 0, true},
        {"Minus", Qt::Key_Minus, Qt::NoModifier, "-", 0, true},
        {"Plus", Qt::Key_Plus, Qt::ShiftModifier, "+", 0, true},
    };
    for (const WindowKeyCase& k : kKeys) {
        SizedWindow window(kForm * 1.5);
        window.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.window()));
        const bool fullScreen = window.window().isFullScreen();
        const long before = window.delivered();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        QApplication::sendEvent(window.view(), &press);
        QApplication::processEvents();
        EXPECT_EQ(window.delivered() > before, k.reachesGame) << k.name;
        EXPECT_EQ(window.window().game().tmrBall.Enabled.get(), k.reachesGame) << k.name;
        if (k.scaleAfter != 0) {
            EXPECT_DOUBLE_EQ(window.view()->scale(), k.scaleAfter) << k.name;
        }
        if (k.key == Qt::Key_F11) {
            EXPECT_NE(window.window().isFullScreen(), fullScreen) << k.name;
        }
    }
}

}  // namespace
