// SPDX-License-Identifier: MIT
#include "runtime/qt/game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>

#include "runtime/qt/control_painter.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/key_mapping.h"

GameWindow::GameWindow(const MakeHostWindow& makeGame) : game_(makeGame(runtime_)) {
    const std::string_view caption = game_->caption();
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/krellix-vorn.png").arg(size),
                     QSize(size, size));
    }
    setWindowIcon(icon);
    HostWindow& game = *game_;

    view_ = new FormView(game, this);
    setCentralWidget(view_);

    const Frame& frame = game.frame();
    frame_ = new QGroupBox(QString::fromStdString(frame.Caption), view_);
    frame_->setGeometry(static_cast<int>(frame.Left), static_cast<int>(frame.Top),
                        static_cast<int>(frame.Width), static_cast<int>(frame.Height));
    frame_->setFont(ControlPainter::fontFor(kWindowFont));
    new PictureBox(game.framePicture(), frame_);

    const TextBox& box = game.textBox();
    cheatBox_ = new QLineEdit(view_);
    cheatBox_->setGeometry(static_cast<int>(box.Left), static_cast<int>(box.Top),
                           static_cast<int>(box.Width), static_cast<int>(box.Height));
    cheatBox_->setFont(ControlPainter::fontFor(kWindowFont));
    cheatBox_->setFocusPolicy(Qt::ClickFocus);  // showing the box does not give it the focus
    cheatBox_->setTextMargins(0, 0, 0, 0);
    cheatBox_->installEventFilter(this);
    connect(cheatBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { runtime_.textEdited(text.toStdString()); });

    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    runtime_.setAfterEvent([this] { syncFromModel(); });
    connect(&runtime_, &QtRuntime::ended, this, [this] {
        close();
        QCoreApplication::exit(0);
    });
    qApp->installEventFilter(this);

    runtime_.attach(game, this);
    game.load();
    syncFromModel();
    view_->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

GameWindow::~GameWindow() {
    qApp->removeEventFilter(this);
}

void GameWindow::buildMenus() {
    for (const MenuItem* top : game_->menuBar()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(top->Caption));
        actions_.insert(top, menu->menuAction());
        addMenuItems(menu, *top);
    }
}

void GameWindow::addMenuItems(QMenu* menu, const MenuItem& parent) {
    for (MenuItem* item : parent.Items) {
        const QString caption = QString::fromStdString(item->Caption);
        if (!item->Items.empty()) {
            QMenu* sub = menu->addMenu(caption);
            actions_.insert(item, sub->menuAction());
            addMenuItems(sub, *item);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);  // the mark itself always follows the control
        actions_.insert(item, action);
        connect(action, &QAction::triggered, this, [this, item] {
            if (item->clickable()) {
                runtime_.click(*item);
            }
            syncFromModel();
        });
    }
}

void GameWindow::syncFromModel() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        QAction* action = it.value();
        if (action->isCheckable() && action->isChecked() != it.key()->Checked) {
            action->setChecked(it.key()->Checked);
        }
        if (action->isEnabled() != it.key()->Enabled) {
            action->setEnabled(it.key()->Enabled);
        }
    }
    const TextBox& box = game_->textBox();
    const QString text = QString::fromStdString(box.Text);
    if (cheatBox_->text() != text) {
        cheatBox_->setText(text);
    }
    if (cheatBox_->isVisibleTo(view_) != box.Visible.get()) {
        cheatBox_->setVisible(box.Visible);
    }
    view_->requestFrame();
}

// Key preview: the window sees every key before the focused control, which then gets it as
// usual. Only the first receiver counts, since an ignored key travels on to the parents.
bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cheatBox_) {
        if (event->type() == QEvent::FocusIn) {
            game_->textBox().Focused = true;
        } else if (event->type() == QEvent::FocusOut) {
            game_->textBox().Focused = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            runtime_.clickTextBox();
        }
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* firstReceiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (widget != firstReceiver || widget->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int keyCode = VirtualKeyCode(*key);
    const int shift = ((key->modifiers() & Qt::ShiftModifier) ? 1 : 0) |
                      ((key->modifiers() & Qt::ControlModifier) ? 2 : 0) |
                      ((key->modifiers() & Qt::AltModifier) ? 4 : 0);
    runtime_.keyDown(keyCode, shift);
    if (const std::optional<int> character = CharacterCode(*key)) {
        runtime_.keyPress(*character);
    }
    return false;
}

// Closing the window ends the game like File > Exit, without a question.
void GameWindow::closeEvent(QCloseEvent* event) {
    if (runtime_.gate().boxOpen()) {
        event->ignore();
        return;
    }
    if (!runtime_.gate().ended()) {
        runtime_.End();
    }
    event->accept();
}
