// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/subprocess.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_game.h"
#include "playfield/menus.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/key_mapping.h"
#include "runtime/qt/message_box.h"
#include "runtime/qt/system_colours.h"

// The game on the desktop, on the offscreen platform: real key events, the menu bar, message
// boxes, what the window draws, and the window itself.

namespace {

using Nanos = TimerScheduler::Nanos;
constexpr Nanos kMs = TimerScheduler::kMillisecond;

// The shown and active game window, on a clock that moves only when the test moves it.
class Window : public testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<DesktopGame>();
        runtime().gate().countInto(&counts_);
        clock_ = runtime().scheduler().now();
        runtime().setClock([this] { return clock_; });
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_EQ(QApplication::focusWidget(), view());
    }

    DesktopGame& window() { return *window_; }
    KrellixVorn& game() { return window_->game(); }
    QtRuntime& runtime() { return window_->runtime(); }
    FormView* view() { return window_->formView(); }
    QAction* action(const MenuItem& item) { return window_->action(item); }

    Nanos clock_ = 0;
    EventGate::Counts counts_;
    std::unique_ptr<DesktopGame> window_;
};

// Runs `inBox` once a modal box is up, from inside the box's own event loop.
void WhenABoxIsOpen(const std::function<void(QMessageBox*)>& inBox) {
    QTimer::singleShot(0, [inBox] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            inBox(box);
        } else {
            WhenABoxIsOpen(inBox);
        }
    });
}

// --- Keys ------------------------------------------------------------------------------------

// What the window made of each key press that reached the view.
class KeyLog : public QObject {
public:
    struct Entry {
        int keyCode;
        std::optional<int> character;
        bool autoRepeat;
    };
    std::vector<Entry> entries;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            entries.push_back({VirtualKeyCode(*key), CharacterCode(*key), key->isAutoRepeat()});
        }
        return false;
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // as the platform sends it
    int keyCode;
    std::optional<int> character;
};

TEST_F(Window, KeysReachKeyDownWithTheirCodesAndKeyPressOnlyWithACharacter) {
    const KeyCase kKeys[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, "", 37, std::nullopt},
        {"Up", Qt::Key_Up, Qt::NoModifier, "", 38, std::nullopt},
        {"Right", Qt::Key_Right, Qt::NoModifier, "", 39, std::nullopt},
        {"Down", Qt::Key_Down, Qt::NoModifier, "", 40, std::nullopt},
        {"a", Qt::Key_A, Qt::NoModifier, "a", 65, 'a'},
        {"Shift+a", Qt::Key_A, Qt::ShiftModifier, "A", 65, 'A'},
        {"z", Qt::Key_Z, Qt::NoModifier, "z", 90, 'z'},
        {"7", Qt::Key_7, Qt::NoModifier, "7", 55, '7'},
        {"Space", Qt::Key_Space, Qt::NoModifier, " ", 32, ' '},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 13},
        {"Keypad7", Qt::Key_7, Qt::KeypadModifier, "7", 103, '7'},
        {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, "+", 107, '+'},
        {"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, "", 37, std::nullopt},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 27},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, "", 16, std::nullopt},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", 112, std::nullopt},
        // Every other key of the table, so that no code can be wrong unseen.
        {"0", Qt::Key_0, Qt::NoModifier, "0", 48, '0'},
        {"9", Qt::Key_9, Qt::NoModifier, "9", 57, '9'},
        {"F12", Qt::Key_F12, Qt::NoModifier, "", 123, std::nullopt},
        {"F24", Qt::Key_F24, Qt::NoModifier, "", 135, std::nullopt},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 8},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9, 9},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", 9, std::nullopt},
        {"Control", Qt::Key_Control, Qt::ControlModifier, "", 17, std::nullopt},
        {"Pause", Qt::Key_Pause, Qt::NoModifier, "", 19, std::nullopt},
        {"CapsLock", Qt::Key_CapsLock, Qt::NoModifier, "", 20, std::nullopt},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, "", 33, std::nullopt},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", 34, std::nullopt},
        {"End", Qt::Key_End, Qt::NoModifier, "", 35, std::nullopt},
        {"Home", Qt::Key_Home, Qt::NoModifier, "", 36, std::nullopt},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, "", 45, std::nullopt},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", 46, std::nullopt},
        {"Meta", Qt::Key_Meta, Qt::MetaModifier, "", 91, std::nullopt},
        {"NumLock", Qt::Key_NumLock, Qt::NoModifier, "", 144, std::nullopt},
        {"ScrollLock", Qt::Key_ScrollLock, Qt::NoModifier, "", 145, std::nullopt},
        {"Semicolon", Qt::Key_Semicolon, Qt::NoModifier, ";", 186, ';'},
        {"Colon", Qt::Key_Colon, Qt::ShiftModifier, ":", 186, ':'},
        {"Equal", Qt::Key_Equal, Qt::NoModifier, "=", 187, '='},
        {"Plus", Qt::Key_Plus, Qt::ShiftModifier, "+", 187, '+'},
        {"Comma", Qt::Key_Comma, Qt::NoModifier, ",", 188, ','},
        {"Less", Qt::Key_Less, Qt::ShiftModifier, "<", 188, '<'},
        {"Minus", Qt::Key_Minus, Qt::NoModifier, "-", 189, '-'},
        {"Underscore", Qt::Key_Underscore, Qt::ShiftModifier, "_", 189, '_'},
        {"Period", Qt::Key_Period, Qt::NoModifier, ".", 190, '.'},
        {"Greater", Qt::Key_Greater, Qt::ShiftModifier, ">", 190, '>'},
        {"Slash", Qt::Key_Slash, Qt::NoModifier, "/", 191, '/'},
        {"Question", Qt::Key_Question, Qt::ShiftModifier, "?", 191, '?'},
        {"QuoteLeft", Qt::Key_QuoteLeft, Qt::NoModifier, "`", 192, '`'},
        {"AsciiTilde", Qt::Key_AsciiTilde, Qt::ShiftModifier, "~", 192, '~'},
        {"BracketLeft", Qt::Key_BracketLeft, Qt::NoModifier, "[", 219, '['},
        {"BraceLeft", Qt::Key_BraceLeft, Qt::ShiftModifier, "{", 219, '{'},
        {"Backslash", Qt::Key_Backslash, Qt::NoModifier, "\\", 220, '\\'},
        {"Bar", Qt::Key_Bar, Qt::ShiftModifier, "|", 220, '|'},
        {"BracketRight", Qt::Key_BracketRight, Qt::NoModifier, "]", 221, ']'},
        {"BraceRight", Qt::Key_BraceRight, Qt::ShiftModifier, "}", 221, '}'},
        {"Apostrophe", Qt::Key_Apostrophe, Qt::NoModifier, "'", 222, '\''},
        {"QuoteDbl", Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 222, '"'},
        {"Keypad0", Qt::Key_0, Qt::KeypadModifier, "0", 96, '0'},
        {"Keypad9", Qt::Key_9, Qt::KeypadModifier, "9", 105, '9'},
        {"KeypadAsterisk", Qt::Key_Asterisk, Qt::KeypadModifier, "*", 106, '*'},
        {"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, "-", 109, '-'},
        {"KeypadPeriod", Qt::Key_Period, Qt::KeypadModifier, ".", 110, '.'},
        {"KeypadComma", Qt::Key_Comma, Qt::KeypadModifier, ",", 110, ','},
        {"KeypadSlash", Qt::Key_Slash, Qt::KeypadModifier, "/", 111, '/'},
        {"KeypadClear", Qt::Key_Clear, Qt::KeypadModifier, "", 12, std::nullopt},
        {"KeypadHome", Qt::Key_Home, Qt::KeypadModifier, "", 36, std::nullopt},
        {"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, "\x7f", 46, std::nullopt},
        {"AKeyWithoutCode", Qt::Key_Launch0, Qt::NoModifier, "", 0, std::nullopt},
        {"ALetterBeyondAscii", Qt::Key_Eacute, Qt::NoModifier, "\xe9", 0, 0xE9},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, "", 18, std::nullopt},  // last: it opens the menus
    };
    KeyLog log;
    view()->installEventFilter(&log);
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        log.entries.clear();
        const long before = counts_.delivered;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, QString::fromLatin1(k.text));
        QApplication::sendEvent(view(), &press);
        QApplication::sendEvent(view(), &release);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].keyCode, k.keyCode);
        EXPECT_EQ(log.entries[0].character, k.character);
        // Form_KeyDown, and Form_KeyPress for a key that makes a character.
        EXPECT_EQ(counts_.delivered - before, k.character ? 2 : 1);
    }
    view()->removeEventFilter(&log);
}

TEST_F(Window, ArrowsNeitherStartTheGameNorMoveTheBlockerAtThePrompt) {
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}) {
        QTest::keyClick(view(), key);
    }
    EXPECT_FALSE(game().tmrBall.Enabled.get());
    EXPECT_TRUE(game().tmrStart.Enabled.get());
    EXPECT_EQ(game().shpBlocker.Left, 192);

    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_TRUE(game().tmrBall.Enabled.get());
    EXPECT_FALSE(game().tmrStart.Enabled.get());
    EXPECT_FALSE(game().lblStart.Visible);
}

// A held key repeats: every repeated press moves the blocker another 23 pixels.
TEST_F(Window, AutoRepeatedArrowsMoveTheBlockerEachTime) {
    QTest::keyClick(view(), Qt::Key_Up);
    ASSERT_TRUE(game().tmrBall.Enabled.get());
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(view(), &press);
    }
    EXPECT_EQ(game().shpBlocker.Left, 192 + 3 * 23);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(view(), &held);
    EXPECT_EQ(game().shpBlocker.Left, 192 + 2 * 23);

    QTest::keyClick(view(), Qt::Key_Up);  // paused: the arrows do nothing
    QTest::keyClick(view(), Qt::Key_Left);
    EXPECT_EQ(game().shpBlocker.Left, 192 + 2 * 23);
}

// The window sees the key first, then the box gets the character.
TEST_F(Window, TypingIntoTheCheatBoxReachesTheWindowAndTheBox) {
    QLineEdit* box = window().cheatBox();
    EXPECT_FALSE(box->isVisible());
    action(game().menu("mnuSettingsCheats"))->trigger();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Enter Cheat");
    EXPECT_NE(QApplication::focusWidget(), box);  // shown, but without the focus

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(game().txtCheats.Focused);
    EXPECT_EQ(game().txtCheats.Text.get(), "");
    EXPECT_EQ(box->text(), "");

    QTest::keyClick(box, Qt::Key_T);
    EXPECT_TRUE(game().tmrBall.Enabled.get());  // Form_KeyPress started the game
    EXPECT_EQ(game().txtCheats.Text.get(), "t");
    QTest::keyClicks(box, "olp");
    EXPECT_EQ(game().txtCheats.Text.get(), "tolp");
    EXPECT_EQ(box->text(), "tolp");
    EXPECT_FALSE(game().imgGreen.Visible);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(game().txtCheats.Text.get(), "tolpa");
    EXPECT_TRUE(game().imgGreen.Visible);
    EXPECT_EQ(game().shpBlocker.FillColor, 0xFFFFFFu);

    // Hidden, the box gives up the focus, and showing it again does not give it back.
    action(game().menu("mnuSettingsCheats"))->trigger();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(game().txtCheats.Focused);
    action(game().menu("mnuSettingsCheats"))->trigger();
    EXPECT_NE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    EXPECT_EQ(game().txtCheats.Text.get(), "tolpa");
}

// Whichever widget holds the focus, the window's handlers see each key once: Left moves the
// blocker one step, Up pauses and resumes, a character reaches Form_KeyPress once.
TEST_F(Window, EveryKeyReachesTheHandlersOnceWhateverHasTheFocus) {
    struct FocusCase {
        const char* name;
        std::function<void(GameWindow&)> focus;
        QWidget* (*holder)(GameWindow&);
    };
    const FocusCase kHolders[] = {
        {"ThePlayfield", [](GameWindow& w) { w.formView()->setFocus(); },
         [](GameWindow& w) -> QWidget* { return w.formView(); }},
        {"TheCheatBox", [](GameWindow& w) { QTest::mouseClick(w.cheatBox(), Qt::LeftButton); },
         [](GameWindow& w) -> QWidget* { return w.cheatBox(); }},
        {"NothingButTheWindow", [](GameWindow& w) { w.formView()->clearFocus(); },
         [](GameWindow& w) -> QWidget* { return &w; }},
    };
    for (const FocusCase& c : kHolders) {
        SCOPED_TRACE(c.name);
        action(game().menu("mnuFileNewGame"))->trigger();
        action(game().menu("mnuSettingsCheats"))->trigger();
        ASSERT_TRUE(window().cheatBox()->isVisible());
        c.focus(window());
        QWidget* holder = c.holder(window());
        ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), holder);

        const long before = counts_.delivered;
        QTest::keyClick(holder, Qt::Key_A);  // starts the game from the prompt
        EXPECT_TRUE(game().tmrBall.Enabled.get());
        EXPECT_FALSE(game().lblStart.Visible);
        // Form_KeyDown and Form_KeyPress, and in the box the edit of its text.
        EXPECT_EQ(counts_.delivered - before, holder == window().cheatBox() ? 3 : 2);

        QTest::keyClick(holder, Qt::Key_Left);
        EXPECT_EQ(game().shpBlocker.Left, 192 - 23);
        QTest::keyClick(holder, Qt::Key_Up);
        EXPECT_FALSE(game().tmrBall.Enabled.get());
        QTest::keyClick(holder, Qt::Key_Up);
        EXPECT_TRUE(game().tmrBall.Enabled.get());
        QTest::keyClick(holder, Qt::Key_Right);
        EXPECT_EQ(game().shpBlocker.Left, 192);

        action(game().menu("mnuSettingsCheats"))->trigger();  // hidden again for the next case
        view()->setFocus();
    }
}

// --- Message boxes ---------------------------------------------------------------------------

// A box opened by a handler holds every other handler off; time spent in it is not owed.
TEST_F(Window, NothingRunsWhileABoxIsOpenAndTimersRestartFromItsClose) {
    game().tmrBall.Enabled = true;
    game().tmrStrobe.Enabled = true;
    const float left = game().shpBall.Left;
    const long ticks = runtime().timerEventsRun();
    Nanos closedAt = 0;

    WhenABoxIsOpen([&](QMessageBox* box) {
        clock_ += 1000 * kMs;  // every timer fell due several times meanwhile
        runtime().wake();
        QTest::qWait(60);  // and the wake-up timer had its chance too
        QTest::keyClick(view(), Qt::Key_Up);
        EXPECT_EQ(runtime().timerEventsRun(), ticks);
        EXPECT_EQ(game().shpBall.Left, left);
        EXPECT_TRUE(game().lblStart.Visible);
        EXPECT_EQ(game().shpBoundaries.FillColor, SystemColour::ButtonFace);
        EXPECT_TRUE(game().tmrBall.Enabled.get());
        closedAt = clock_;
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(
        runtime().deliver([&] { runtime().MsgBox("Wait", MsgBoxButtons::OkOnly, std::nullopt); }));

    TimerScheduler& s = runtime().scheduler();
    EXPECT_EQ(s.dueTime(game().tmrStrobe), closedAt + 100 * kMs);
    EXPECT_EQ(s.dueTime(game().tmrBall), closedAt + 45 * kMs);
    EXPECT_EQ(s.dueTime(game().tmrStart), closedAt + 250 * kMs);

    clock_ = closedAt + 45 * kMs;
    runtime().wake();
    EXPECT_EQ(runtime().timerEventsRun(), ticks + 1);
    EXPECT_EQ(game().shpBall.Left, left + 5);
}

TEST_F(Window, AnInformationBoxFromAMenuPausesTheGameAfterItCloses) {
    QTest::keyClick(view(), Qt::Key_Space);
    std::optional<bool> runningInBox;
    QString title, text;
    WhenABoxIsOpen([&](QMessageBox* box) {
        runningInBox = game().tmrBall.Enabled.get();
        title = box->windowTitle();
        text = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    action(game().menu("mnuHelpAbout"))->trigger();
    EXPECT_EQ(runningInBox, true);
    EXPECT_EQ(title, "Krellix Vorn");
    EXPECT_TRUE(text.startsWith("Krellix Vorn\n")) << text.toStdString();
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_FALSE(game().tmrBall.Enabled.get());
}

struct BoxCase {
    const char* name;
    MsgBoxButtons buttons;
    std::function<void(QMessageBox*)> answer;
    int expected;
};

// A desktop style that puts its stock icons on dialog buttons, as many do.
class IconButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The Yes/No question closes only through Yes or No; an OK box closes any way. The boxes show no
// icon, and their buttons none either, whatever the desktop's style adds.
TEST(MessageBox, TheQuestionIgnoresEscapeAndItsCloseButton) {
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconButtonsStyle(QStyleFactory::create(styleName)));
    QWidget parent;
    const BoxCase kCases[] = {
        {"No", MsgBoxButtons::YesNo,
         [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, vbNo},
        {"EnterTakesTheDefaultYes", MsgBoxButtons::YesNo,
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, vbYes},
        {"OkByEscape", MsgBoxButtons::OkOnly,
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, vbOK},
        {"OkByCloseButton", MsgBoxButtons::OkOnly, [](QMessageBox* box) { box->close(); }, vbOK},
    };
    for (const BoxCase& c : kCases) {
        SCOPED_TRACE(c.name);
        bool stayedOpen = false;
        QMessageBox::Icon icon = QMessageBox::Information;
        QString title;
        int buttons = 0;
        int buttonIcons = 0;
        WhenABoxIsOpen([&](QMessageBox* box) {
            icon = box->icon();
            for (const QAbstractButton* button : box->buttons()) {
                buttonIcons += button->icon().isNull() ? 0 : 1;
            }
            title = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            if (c.buttons == MsgBoxButtons::YesNo) {
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
                QTest::keyClick(box, Qt::Key_Escape);
                const bool closed = box->close();
                stayedOpen = !closed && box->isVisible();
            }
            c.answer(box);
        });
        // A box without a title of its own is given the window's caption by the runtime (the
        // about box's test above); the host shows the title it is given.
        const int reply =
            ShowMessageBox(&parent, "Play again?\r\nReally?", c.buttons,
                           c.buttons == MsgBoxButtons::YesNo ? "GameOver!" : "Instructions");
        EXPECT_EQ(reply, c.expected);
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(buttonIcons, 0);
        if (c.buttons == MsgBoxButtons::YesNo) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(title, "GameOver!");
            EXPECT_EQ(buttons, 2);
        } else {
            EXPECT_EQ(title, "Instructions");
            EXPECT_EQ(buttons, 1);
        }
    }
    QApplication::setStyle(QStyleFactory::create(styleName));
}

// --- Menus -------------------------------------------------------------------------------------

void ExpectMenuMirrorsModel(DesktopGame& w, const std::vector<MenuItem*>& items,
                            const QList<QAction*>& actions) {
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = *items[i];
        QAction* a = actions[static_cast<qsizetype>(i)];
        SCOPED_TRACE(item.Name);
        EXPECT_EQ(w.action(item), a);
        EXPECT_EQ(a->text().toStdString(), item.Caption);
        EXPECT_EQ(a->isEnabled(), item.Enabled);
        EXPECT_EQ(a->isChecked(), item.Checked);
        // A mark where the item is checked, and no empty box where it is not.
        EXPECT_EQ(a->isCheckable(), item.Items.empty() && item.Checked);
        EXPECT_TRUE(a->shortcut().isEmpty());
        EXPECT_EQ(a->menu() != nullptr, !item.Items.empty());
        if (a->menu() != nullptr) {
            ExpectMenuMirrorsModel(w, item.Items, a->menu()->actions());
        }
    }
}

TEST_F(Window, MenuBarMirrorsTheMenuTree) {
    ExpectMenuMirrorsModel(window(), game().menuBar(), window().menuBar()->actions());
    EXPECT_FALSE(action(game().menu("mnuFilePause"))->isEnabled());
    EXPECT_FALSE(action(game().menu("mnuFileResume"))->isEnabled());
}

// The marks and greyed items always show the model, whatever a click on the action did to it.
TEST_F(Window, MenuActionsFollowTheModelAfterHandlers) {
    action(game().menu("mnuSettingsDifficultyEasy"))->trigger();
    action(game().menu("mnuFileNewGame"))->trigger();
    action(game().menu("mnuSettingsGameModeLeisure"))->trigger();  // checked already: stays checked
    action(game().menu("mnuSettingsColourBallRed"))->trigger();
    ExpectMenuMirrorsModel(window(), game().menuBar(), window().menuBar()->actions());
    EXPECT_TRUE(action(game().menu("mnuSettingsDifficultyEasy"))->isChecked());
    EXPECT_FALSE(action(game().menu("mnuSettingsDifficultyMedium"))->isChecked());
    EXPECT_FALSE(action(game().menu("mnuFileNewGame"))->isChecked());
    EXPECT_TRUE(action(game().menu("mnuSettingsGameModeLeisure"))->isChecked());
    EXPECT_FALSE(action(game().menu("mnuSettingsColourBallOriginal"))->isChecked());

    // The first tick enables Pause; Pause then enables Resume and greys itself.
    QTest::keyClick(view(), Qt::Key_Space);
    clock_ += 45 * kMs;
    runtime().wake();
    EXPECT_TRUE(action(game().menu("mnuFilePause"))->isEnabled());
    action(game().menu("mnuFilePause"))->trigger();
    EXPECT_FALSE(action(game().menu("mnuFilePause"))->isEnabled());
    EXPECT_TRUE(action(game().menu("mnuFileResume"))->isEnabled());

    action(game().menu("mnuSettingsGameModeProgressive"))->trigger();
    for (const MenuItem* d :
         {&game().menu("mnuSettingsDifficultyEasy"), &game().menu("mnuSettingsDifficultyMedium"),
          &game().menu("mnuSettingsDifficultyHard"), &game().menu("mnuSettingsDifficultyInsane")}) {
        EXPECT_FALSE(action(*d)->isEnabled()) << d->Name;
    }
    ExpectMenuMirrorsModel(window(), game().menuBar(), window().menuBar()->actions());
}

// --- What the window draws ---------------------------------------------------------------------

TEST_F(Window, DrawsTheControlsInTheirColours) {
    const QImage image = view()->grab().toImage();
    const auto colourAt = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    EXPECT_EQ(colourAt(56, 108), QColor(0xC0, 0x00, 0xC0));   // shpBlock1's centre, purple
    EXPECT_EQ(colourAt(248, 44), QColor(0x00, 0xFF, 0xFF));   // shpBlock8's centre, cyan
    EXPECT_EQ(colourAt(160, 204), QColor(0xC0, 0xC0, 0xC0));  // the ball's centre
    EXPECT_EQ(colourAt(236, 376), QColor(0xFF, 0x00, 0x00));  // the blocker's centre
    // A corner of the ball's 33 by 25 box lies outside its circle: the playfield shows.
    EXPECT_EQ(colourAt(144, 192), ResolveColour(SystemColour::ButtonFace));
    // The score read-out's background, right of its text and inside its border.
    EXPECT_EQ(colourAt(615, 232), ResolveColour(SystemColour::HighlightText));

    game().shpBall.FillColor = 0xFF0000;  // blue
    game().shpBoundaries.FillColor = 0x000000;
    const QImage changed = view()->grab().toImage();
    EXPECT_EQ(QColor(changed.pixel(160, 204)), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(QColor(changed.pixel(144, 192)), QColor(0x00, 0x00, 0x00));
}

// The window opens at the form's own size and grows, never shrinks, from there; what lies on
// the form grows with it.
TEST_F(Window, ClientAreaIs640By432AndNoSmaller) {
    EXPECT_EQ(window().windowTitle(), "Krellix Vorn");
    EXPECT_EQ(view()->size(), QSize(640, 432));
    EXPECT_EQ(window().minimumSize(), window().size());
    const QSize size = window().size();
    window().resize(size - QSize(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(window().size(), size);
    EXPECT_EQ(view()->size(), QSize(640, 432));

    const QGroupBox* frame = view()->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Controls");
    EXPECT_EQ(frame->geometry(), QRect(496, 288, 137, 113));
    EXPECT_EQ(window().cheatBox()->geometry(), QRect(520, 96, 97, 19));

    window().resize(size + QSize(640, 432));
    QApplication::processEvents();
    EXPECT_EQ(view()->size(), QSize(1280, 864));
    EXPECT_EQ(frame->geometry(), QRect(992, 576, 274, 226));
    EXPECT_EQ(window().cheatBox()->geometry(), QRect(1040, 192, 194, 38));
}

// The frame's top line runs through the middle of its caption, as the layout was drawn, so
// that the picture, 16 pixels down, sits below the line and clear of it.
TEST_F(Window, FrameLineRunsThroughTheCaptionAboveThePicture) {
    QGroupBox* frame = view()->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    const QImage image = frame->grab().toImage();
    const QColor background = view()->palette().color(QPalette::Button);
    const auto ink = [&](int x, int y) { return QColor(image.pixel(x, y)) != background; };
    int line = -1;  // the first row drawn on, left of the caption
    for (int y = 0; y < image.height() && line < 0; ++y) {
        line = ink(3, y) ? y : -1;
    }
    const QRect picture = frame->findChild<QWidget*>()->geometry();
    EXPECT_EQ(picture, QRect(8, 16, 119, 86));
    ASSERT_GE(line, 0);
    EXPECT_LT(line + 1, picture.top());  // both rows of the etched line, above the picture
    bool captionAbove = false, captionBelow = false;
    for (int y = 0; y < picture.top(); ++y) {
        for (int x = 10; x < 60; ++x) {
            if (ink(x, y) && y != line && y != line + 1) {
                (y < line ? captionAbove : captionBelow) = true;
            }
        }
    }
    EXPECT_TRUE(captionAbove);
    EXPECT_TRUE(captionBelow);
}

// Our own pictures, in the sizes and kinds the layout was drawn for.
TEST(Pictures, HaveTheirSizesAndKinds) {
    struct Stored {
        const char* path;
        QByteArray format;
        QSize size;
    };
    for (const Stored& p : {Stored{":/pictures/image1.bmp", "bmp", {100, 62}},
                            Stored{":/pictures/green.gif", "gif", {1280, 1024}},
                            Stored{":/pictures/superman.bmp", "bmp", {320, 228}}}) {
        SCOPED_TRACE(p.path);
        QImageReader reader(QString::fromLatin1(p.path));
        EXPECT_EQ(reader.format(), p.format);
        EXPECT_EQ(reader.size(), p.size);
        QFile file(QString::fromLatin1(p.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(30);
        if (p.format == "bmp") {
            EXPECT_EQ(static_cast<unsigned char>(head[28]), 24);  // bits per pixel
        } else {
            EXPECT_TRUE(head.startsWith("GIF89a"));
            EXPECT_EQ(static_cast<unsigned char>(head[10]) & 0x87, 0x87);  // 256-colour table
        }
    }
}

// Every picture of the game's table is bundled with the program, under its file's name.
TEST(Pictures, EveryPictureOfTheGameIsBundled) {
    for (PictureId picture : kPictures) {
        SCOPED_TRACE(picture->file);
        EXPECT_FALSE(QImage(QStringLiteral(":/pictures/") + QLatin1String(picture->file)).isNull());
    }
}

// --- Without a display -------------------------------------------------------------------------

struct Environment {
    const char* name;
    std::vector<std::string> changes;
};

void PrintTo(const Environment& e, std::ostream* os) {
    *os << e.name;
}

class NoDisplay : public testing::TestWithParam<Environment> {};

TEST_P(NoDisplay, TheGameSaysSoInOneLineAndFails) {
    std::vector<std::string> changes = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    changes.insert(changes.end(), GetParam().changes.begin(), GetParam().changes.end());
    // Without a runtime directory libwayland complains on its own, about the session rather
    // than the display; a desktop session always has one.
    const QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        changes.push_back("XDG_RUNTIME_DIR=" + runtimeDir.path().toStdString());
    }
    const ProcessResult r = RunProcess(KRELLIX_GAME, "", {}, changes, std::chrono::seconds(30));
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The game's own line, once; a library may have had its say before it (libwayland does
    // without XDG_RUNTIME_DIR), and that is not ours to check.
    std::vector<std::string> ours;
    for (const std::string& line : Lines(r.err)) {
        if (line.rfind("krellix-vorn:", 0) == 0) {
            ours.push_back(line);
        }
    }
    ASSERT_EQ(ours.size(), 1u) << r.err;
    EXPECT_EQ(ours[0].rfind("krellix-vorn: no display to open the window on; ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Window, NoDisplay,
    testing::Values(Environment{"NoneAtAll", {}},
                    Environment{"ALocalDisplayWithoutServer", {"DISPLAY=:97"}},
                    Environment{"ARemoteDisplayThatDoesNotAnswer", {"DISPLAY=127.0.0.1:97"}},
                    Environment{"TheX11PlatformWithoutDisplay", {"QT_QPA_PLATFORM=xcb"}},
                    Environment{"APlatformThatIsNotThere", {"QT_QPA_PLATFORM=nowhere"}},
                    Environment{"AWaylandDisplayThatIsNotThere", {"WAYLAND_DISPLAY=nowhere-0"}},
                    Environment{"AWaylandSessionWithoutCompositor",
                                {"WAYLAND_DISPLAY=nowhere-0", "XDG_SESSION_TYPE=wayland"}},
                    Environment{"TheWaylandPlatformWithoutCompositor",
                                {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=nowhere-0"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
