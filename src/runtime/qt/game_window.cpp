// SPDX-License-Identifier: MIT
#include "runtime/qt/game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "runtime/look.h"
#include "runtime/qt/accessibility.h"
#include "runtime/qt/control_painter.h"
#include "runtime/qt/form_view.h"
#include "runtime/qt/key_mapping.h"
#include "runtime/qt/window_destroyed.h"

// The "Controls" frame as the layout was drawn: an etched line whose top runs through the middle
// of the caption, the caption at the top left, and the picture where its own coordinates place
// it, below the caption and clear of the line.
class CaptionedFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void showEvent(QShowEvent* event) override {
        if (!testAttribute(Qt::WA_SetFont)) {
            setFont(ControlPainter::captionFont(kWindowFont));  // made when first shown
        }
        QGroupBox::showEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Drawn in the form's pixels, which the form's scale turns into the widget's.
        const qreal scale = FormView::scaleOf(this);
        if (scale != 1.0) {
            painter.scale(scale, scale);
        }
        const QFontMetrics metrics(font());
        const auto formPixels = [scale](int widgetPixels) {
            return static_cast<float>(qRound(widgetPixels / scale));
        };
        const Look::FrameLines lines =
            Look::FrameGeometry(0, 0, formPixels(width()), formPixels(height()),
                                static_cast<float>(metrics.horizontalAdvance(title())),
                                metrics.height(), metrics.ascent());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(Outline(lines.dark));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(Outline(lines.light));
        const QRect caption = Pixels(lines.caption);
        painter.fillRect(caption, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(caption, Qt::AlignCenter, title());  // fits it exactly
    }

private:
    static QRect Pixels(const Look::PixelBox& box) {
        return {qRound(box.left), qRound(box.top), qRound(box.width), qRound(box.height)};
    }
    // A one-pixel pen round a rectangle covers its width and one more.
    static QRect Outline(const Look::PixelBox& box) { return Pixels(box).adjusted(0, 0, -1, -1); }
};

GameWindow::GameWindow(const MakeHostWindow& makeGame, RuntimeObserver* observer)
    : game_(makeGame(runtime_)) {
    const std::string_view caption = game_->caption();
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    HostWindow& game = *game_;

    view_ = new FormView(game, this);
    setCentralWidget(view_);
    screenReader_ = new ScreenReader(game, view_);

    const Frame& frame = game.frame();
    frame_ = new CaptionedFrame(QString::fromStdString(frame.Caption), view_);
    view_->place(frame_, QRectF(frame.Left, frame.Top, frame.Width, frame.Height));
    const Picture& picture = game.framePicture();
    view_->place(new PictureBox(picture, frame_),
                 QRectF(picture.Left, picture.Top, picture.Width, picture.Height));

    buildMenus();

    runtime_.setAfterEvent([this] { syncFromModel(); });
    connect(&runtime_, &QtRuntime::programFinished, this, [this] {
        close();
        QCoreApplication::exit(0);
    });
    // The application's filter sees every event of every widget, the cheat box's included; a
    // filter on the box as well would hand the game each of its keys twice.
    qApp->installEventFilter(this);
    // A window destroyed by anything but the game itself ends the game as File > Exit does,
    // rather than leaving a process without a window.
    destroyed_ = std::make_unique<WhenWindowDestroyed>(*this, [this] { runtime_.End(); });

    runtime_.setObserver(observer);
    runtime_.attach(game, this);
    game.load();
    syncFromModel();
    view_->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

// The cheat box stays hidden until Settings > Cheats, most games for ever: it is made, with its
// font, when it is first shown or asked for.
QLineEdit* GameWindow::cheatBox() {
    if (cheatBox_ != nullptr) {
        return cheatBox_;
    }
    const TextBox& box = game_->textBox();
    cheatBox_ = new QLineEdit(view_);
    cheatBox_->hide();
    const QFont font = ControlPainter::fontFor(kWindowFont);
    view_->place(cheatBox_, QRectF(box.Left, box.Top, box.Width, box.Height), &font);
    cheatBox_->setFocusPolicy(Qt::ClickFocus);  // showing the box does not give it the focus
    cheatBox_->setTextMargins(0, 0, 0, 0);
    if (box.AccessibleName != nullptr) {
        cheatBox_->setAccessibleName(QString::fromUtf8(box.AccessibleName));
    }
    cheatBox_->setText(QString::fromStdString(box.Text));
    connect(cheatBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        runtime_.textEdited(text.toStdString());
        view_->sendFrameNow();
    });
    return cheatBox_;
}

// The steps of the window's scale: 1, 1.5, then every whole number.
namespace {
qreal StepAfter(qreal scale) {
    return scale < 1.5 ? 1.5 : std::floor(scale) + 1.0;
}
qreal StepBefore(qreal scale) {
    if (scale <= 1.5) {
        return 1.0;
    }
    return scale <= 2.0 ? 1.5 : std::ceil(scale) - 1.0;
}
constexpr qreal kNearlyEqual = 0.01;
}  // namespace

qreal GameWindow::largestScale() const {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return 1.0;
    }
    const QSize room = shownOn->availableGeometry().size() - (frameGeometry().size() - size());
    const QSize form(game_->clientWidth(), game_->clientHeight());
    const int chrome = sizeHint().height() - view_->sizeHint().height();
    return std::max(1.0, std::min(static_cast<qreal>(room.width()) / form.width(),
                                  static_cast<qreal>(room.height() - chrome) / form.height()));
}

void GameWindow::setWindowScale(qreal scale) {
    if (isFullScreen() || isMaximized()) {
        showNormal();
    }
    view_->setPreferredScale(std::clamp(scale, 1.0, largestScale()));
    const bool shown = isVisible();
    resize(sizeHint());
    if (!shown && screen() != nullptr) {
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void GameWindow::sizeBy(WindowKey key) {
    const qreal scale = view_->scale();
    switch (key) {
        case WindowKey::FullScreen:
            if (isFullScreen()) {
                showNormal();
            } else {
                showFullScreen();
            }
            return;
        case WindowKey::Larger:
            if (StepAfter(scale + kNearlyEqual) <= largestScale() + kNearlyEqual) {
                setWindowScale(StepAfter(scale + kNearlyEqual));
            }
            return;
        case WindowKey::Smaller:
            if (scale > 1.0 + kNearlyEqual || isFullScreen() || isMaximized()) {
                setWindowScale(StepBefore(scale - kNearlyEqual));
            }
            return;
        case WindowKey::ActualSize:
            setWindowScale(1.0);
            return;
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
        actions_.insert(item, action);
        connect(action, &QAction::triggered, this, [this, item] {
            runtime_.click(*item);
            syncFromModel();
            view_->sendFrameNow();
        });
    }
}

void GameWindow::syncFromModel() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        QAction* action = it.value();
        // Only a checked item is checkable, so that an unchecked one shows no empty box; the
        // mark itself always follows the control, whatever a click did to it.
        const bool checked = it.key()->Checked;
        if (action->menu() == nullptr &&
            (action->isCheckable() != checked || action->isChecked() != checked)) {
            if (checked) {
                action->setCheckable(true);
                action->setChecked(true);
            } else {
                action->setChecked(false);
                action->setCheckable(false);
            }
        }
        if (action->isEnabled() != it.key()->Enabled) {
            action->setEnabled(it.key()->Enabled);
        }
    }
    const TextBox& box = game_->textBox();
    if (cheatBox_ != nullptr || box.Visible) {
        QLineEdit* edit = cheatBox();
        const QString text = QString::fromStdString(box.Text);
        if (edit->text() != text) {
            edit->setText(text);
        }
        if (edit->isVisibleTo(view_) != box.Visible.get()) {
            edit->setVisible(box.Visible);
        }
    }
    view_->requestFrame();
    screenReader_->announceChanges();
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
            view_->sendFrameNow();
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
    if (const std::optional<WindowKey> sizing = WindowKeyOf(*key)) {
        sizeBy(*sizing);
        return true;
    }
    const int keyCode = VirtualKeyCode(*key);
    const int shift = ShiftState(*key);
    runtime_.keyDown(keyCode, shift);
    if (const std::optional<int> character = CharacterCode(*key)) {
        runtime_.keyPress(*character);
    }
    view_->sendFrameNow();
    // F10 opens the menu bar, as on every desktop.
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier &&
        !menuBar()->actions().isEmpty()) {
        menuBar()->setActiveAction(menuBar()->actions().first());
        return true;
    }
    return false;
}

// The window lost the focus to another window: the game hears of it, unless the focus went to
// the game's own menus or message boxes.
void GameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        bool ours = QApplication::activePopupWidget() != nullptr;
        for (const QWidget* w = QApplication::activeWindow(); w != nullptr && !ours;
             w = w->parentWidget()) {
            ours = w == this;
        }
        if (!ours) {
            runtime_.focusLost();
        }
    }
    QMainWindow::changeEvent(event);
}

// Closing the window ends the game like File > Exit, without a question.
void GameWindow::closeEvent(QCloseEvent* event) {
    if (runtime_.gate().boxOpen()) {
        event->ignore();
        return;
    }
    runtime_.End();
    event->accept();
}
