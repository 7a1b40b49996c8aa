// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <random>

#include "desktop/desktop_game.h"
#include "playfield/menus.h"

// The real window under a storm of random input: keys with auto-repeat, every menu item, clicks
// and text of every kind in the cheat box, and timer wake-ups. Every message box is answered,
// and while it is open the same storm goes on against the window underneath. Nothing may crash,
// and the runtime must count no handler that started while a box was open.
// KRELLIX_HOSTILE_EVENTS sets the number of events; `make bench` sends 100,000.

namespace {

using Nanos = TimerScheduler::Nanos;

long EventsWanted() {
    const char* text = std::getenv("KRELLIX_HOSTILE_EVENTS");
    return text != nullptr ? std::atol(text) : 10'000;
}

std::vector<MenuItem*> LeafItems(const std::vector<MenuItem*>& items) {
    std::vector<MenuItem*> leaves;
    for (MenuItem* item : items) {
        if (item->Items.empty()) {
            leaves.push_back(item);
        } else {
            const std::vector<MenuItem*> below = LeafItems(item->Items);
            leaves.insert(leaves.end(), below.begin(), below.end());
        }
    }
    return leaves;
}

class Storm {
public:
    explicit Storm(std::uint32_t seed) : random_(seed) {}

    long eventsSent = 0;
    long windowsEnded = 0;
    long boxesAnswered = 0;
    long startedWhileBoxOpen = 0;
    long refusedDuringBox = 0;
    long boxesShown = 0;

    void run(long events) {
        QTimer answerer;
        answerer.setInterval(0);
        QObject::connect(&answerer, &QTimer::timeout, [this] { answerOpenBox(); });
        answerer.start();
        newWindow();
        while (eventsSent < events) {
            sendOne();
            if (window_->runtime().gate().ended()) {
                retireWindow();
                newWindow();
            }
        }
        retireWindow();
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void newWindow() {
        window_ = std::make_unique<DesktopGame>();
        counts_ = {};
        window_->runtime().gate().countInto(&counts_);
        // A clock of our own, moved by the storm: timers fall due without waiting.
        window_->runtime().setClock([this] { return clock_; });
        window_->show();
        window_->activateWindow();
        leaves_ = LeafItems(window_->game().menuBar());
    }

    void retireWindow() {
        startedWhileBoxOpen += counts_.startedWhileBoxOpen;
        refusedDuringBox += counts_.refusedDuringBox;
        boxesShown += counts_.boxesShown;
        if (window_->runtime().gate().ended()) {
            ++windowsEnded;
            // The end asked the application to quit; a quick turn of the main loop takes that
            // back so the next window's boxes still run their own loops.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        window_.reset();
    }

    QString text() {
        static const char16_t* const kPieces[] = {
            u"tolpa",
            u"vumbo",
            u"zirkle",
            u"Enter Cheat",
            u"\u00e9\u00e8\u00fc\u00df",
            u"\u4e2d\u6587\u5b57",
            u"\u05e9\u05dc\u05d5\u05dd",
            u"e\u0301",
            u"\U0001F600",
            u"\t\r\n",
            u" ",
            u"\u200b\ufeff",
        };
        QString s;
        const int parts = pick(6);
        for (int i = 0; i < parts; ++i) {
            switch (pick(4)) {
                case 0:
                    s += QString::fromUtf16(kPieces[pick(std::size(kPieces))]);
                    break;
                case 1:
                    s += QChar(static_cast<char16_t>(pick(0x10000)));  // lone surrogates too
                    break;
                case 2:
                    s += QChar(static_cast<char16_t>(pick(32)));  // control characters, NUL too
                    break;
                default:
                    s += QChar(static_cast<char16_t>(u'a' + pick(26)));
            }
        }
        if (pick(50) == 0) {
            s += QString(20'000 + pick(20'000), QChar(u'x' + pick(3)));
        }
        return s;
    }

    void key(QWidget* target) {
        static const int kKeys[] = {Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                    Qt::Key_Space,     Qt::Key_Return, Qt::Key_Escape, Qt::Key_A,
                                    Qt::Key_Z,         Qt::Key_5,      Qt::Key_F1,     Qt::Key_Tab,
                                    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Shift};
        const int code = kKeys[pick(std::size(kKeys))];
        QString typed;
        if (code == Qt::Key_Space || code == Qt::Key_A || code == Qt::Key_Z || code == Qt::Key_5) {
            typed = QChar(code).toLower();
        } else if (code == Qt::Key_Return) {
            typed = QStringLiteral("\r");
        }
        const Qt::KeyboardModifiers modifiers = pick(8) == 0   ? Qt::ShiftModifier
                                                : pick(8) == 0 ? Qt::ControlModifier
                                                               : Qt::NoModifier;
        const int repeats = pick(4) == 0 ? 1 + pick(12) : 1;
        for (int i = 0; i < repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, code, modifiers, typed, i > 0);
            QCoreApplication::sendEvent(target, &press);
            ++eventsSent;
        }
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, typed);
        QCoreApplication::sendEvent(target, &release);
    }

    // As a keyboard of any layout would: each character arrives as a key carrying its text.
    void typeInto(QWidget* target, const QString& typed) {
        for (const QChar c : typed) {
            const int code = c.isLetterOrNumber() && c.unicode() < 0x80
                                 ? c.toUpper().unicode()
                                 : static_cast<int>(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &release);
        }
    }

    void menu() {
        MenuItem* item = leaves_[pick(static_cast<int>(leaves_.size()))];
        if (item == &window_->game().menu("mnuFileExit") && pick(3) != 0) {
            item = &window_->game().menu("mnuFileNewGame");  // a whole new window costs much
        }
        if (QAction* action = window_->action(*item)) {
            action->trigger();
        }
        ++eventsSent;
    }

    void intoCheatBox() {
        QLineEdit* box = window_->cheatBox();
        switch (pick(4)) {
            case 0:
                if (box->isVisible()) {
                    QTest::mouseClick(box, Qt::LeftButton);
                }
                break;
            case 1:
                typeInto(box, text().left(200));
                break;
            case 2:
                QGuiApplication::clipboard()->setText(text());
                box->paste();
                break;
            default:
                box->insert(text());
        }
        ++eventsSent;
    }

    void wake() {
        clock_ += pick(80) * TimerScheduler::kMillisecond;
        window_->runtime().wake();
        ++eventsSent;
    }

    void sendOne() {
        QWidget* focus = QApplication::focusWidget();
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:
                key(focus != nullptr ? focus : window_.get());
                break;
            case 3:
                menu();
                break;
            case 4:
            case 5:
                intoCheatBox();
                break;
            case 6:
                QCoreApplication::processEvents();
                ++eventsSent;
                break;
            default:
                wake();
        }
    }

    // Runs inside every message box's own loop: the storm goes on against the window, then a
    // button is pressed, mostly Yes.
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || window_ == nullptr) {
            return;
        }
        for (int i = pick(6); i > 0; --i) {
            switch (pick(4)) {
                case 0:
                    key(window_.get());
                    break;
                case 1:
                    menu();
                    break;
                case 2:
                    intoCheatBox();
                    break;
                default:
                    wake();
            }
        }
        QAbstractButton* button = box->button(QMessageBox::Ok);
        if (button == nullptr) {
            button = box->button(pick(20) == 0 ? QMessageBox::No : QMessageBox::Yes);
        }
        ++boxesAnswered;
        button->click();
    }

    std::mt19937 random_;
    EventGate::Counts counts_;
    std::unique_ptr<DesktopGame> window_;
    std::vector<MenuItem*> leaves_;
    Nanos clock_ = Nanos{3'600'000} * TimerScheduler::kMillisecond;  // an hour in
};

TEST(HostileInput, NothingStartsWhileABoxIsOpen) {
    Storm storm(20261212);
    storm.run(EventsWanted());
    std::printf(
        "hostile input: %ld events, %ld boxes answered, %ld events turned away while a box was "
        "open, %ld windows ended, %ld handlers started while a box was open\n",
        storm.eventsSent, storm.boxesAnswered, storm.refusedDuringBox, storm.windowsEnded,
        storm.startedWhileBoxOpen);
    EXPECT_EQ(storm.startedWhileBoxOpen, 0);
    // The storm reached what it was meant to: boxes, and input against them.
    EXPECT_GT(storm.boxesShown, 10);
    EXPECT_GT(storm.refusedDuringBox, 10);
    EXPECT_GT(storm.windowsEnded, 0);
}

}  // namespace
