// SPDX-License-Identifier: MIT
#include "runtime/qt/form_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

FormView::FormView(const HostWindow& window, QWidget* parent) : QWidget(parent), window_(window) {
    setFixedSize(window_.clientWidth(), window_.clientHeight());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    painter_.setPalette(palette());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal hz = screen->refreshRate();
        if (hz >= 20 && hz <= 500) {
            frameIntervalMs_ = static_cast<int>(std::floor(1000.0 / hz));
        }
    }
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        earnCredit();
        if (issueFrame()) {
            credit_ = std::max(0.0, credit_ - 1.0);
        }
    });
    for (const HostWindow::Drawable& control : window_.paintOrder()) {
        std::visit([&](const auto* c) { drawn_.emplace_back(*c); }, control);
    }
    sinceCredit_.start();
}

// Frames earn credit at one a refresh, up to kFrameBurst: a frame that follows a quiet spell,
// such as a key's move just after a tick's frame, goes out at once, while ticks that come
// faster than the display get one frame a refresh.
void FormView::earnCredit() {
    const double refreshes =
        static_cast<double>(sinceCredit_.nsecsElapsed()) / (frameIntervalMs_ * 1e6);
    sinceCredit_.restart();
    credit_ = std::min(kFrameBurst, credit_ + refreshes);
}

void FormView::requestFrame() {
    if (frameTimer_.isActive()) {
        return;  // a frame is already on its way
    }
    earnCredit();
    if (credit_ >= 1.0) {
        credit_ -= issueFrame() ? 1.0 : 0.0;  // a request that changed nothing costs nothing
    } else {
        frameTimer_.start(static_cast<int>(std::ceil((1.0 - credit_) * frameIntervalMs_)));
    }
}

// The answer to the player is never held for credit; it still spends some, so that the ticks'
// frames around it stay within one a refresh.
void FormView::sendFrameNow() {
    frameTimer_.stop();
    earnCredit();
    if (issueFrame()) {
        credit_ = std::max(0.0, credit_ - 1.0);
    }
}

namespace {
// The pixels a control covers, with a pixel to spare for antialiased edges.
template <typename Control>
QRect Pixels(const Control& c) {
    return QRectF(c.Left, c.Top, c.Width, c.Height).toAlignedRect().adjusted(-1, -1, 1, 1);
}

bool LooksSame(const Shape& a, const Shape& b) {
    return a.Kind == b.Kind && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
           a.Height == b.Height && a.FillColor == b.FillColor && a.FillStyle == b.FillStyle &&
           a.Visible == b.Visible;
}

bool LooksSame(const Label& a, const Label& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.Caption == b.Caption && a.Align == b.Align && a.LabelFont.face == b.LabelFont.face &&
           a.LabelFont.points == b.LabelFont.points && a.LabelFont.bold == b.LabelFont.bold &&
           a.ForeColor == b.ForeColor && a.BackColor == b.BackColor && a.Opaque == b.Opaque &&
           a.Bordered == b.Bordered && a.Visible == b.Visible;
}

bool LooksSame(const Picture& a, const Picture& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.Resource == b.Resource && a.Visible == b.Visible;
}
}  // namespace

// Marks the old and the new box of every control that changed; Qt joins them into one repaint.
// Returns whether anything changed.
bool FormView::issueFrame() {
    bool changed = false;
    const auto& controls = window_.paintOrder();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        std::visit(
            [&](const auto* now) {
                using Control = std::remove_cv_t<std::remove_pointer_t<decltype(now)>>;
                Control& before = std::get<Control>(drawn_[i]);
                if (LooksSame(before, *now)) {
                    return;
                }
                update(Pixels(before));
                update(Pixels(*now));
                before = *now;
                changed = true;
            },
            controls[i]);
    }
    return changed;
}

void FormView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        painter_.setPalette(palette());
        update();
    }
    QWidget::changeEvent(event);
}

void FormView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintForm(painter, event->rect());
    ++framesPainted_;
}

void FormView::paintForm(QPainter& painter) {
    paintForm(painter, rect());
}

// Controls wholly outside `area` cannot touch its pixels and are skipped.
void FormView::paintForm(QPainter& painter, const QRect& area) {
    painter.fillRect(area, palette().color(QPalette::Button));
    for (const HostWindow::Drawable& control : window_.paintOrder()) {
        std::visit(
            [&](const auto* c) {
                if (Pixels(*c).intersects(area)) {
                    painter_.paint(painter, *c);
                }
            },
            control);
    }
}

PictureBox::PictureBox(const Picture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setGeometry(static_cast<int>(picture.Left), static_cast<int>(picture.Top),
                static_cast<int>(picture.Width), static_cast<int>(picture.Height));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Picture local = picture_;  // drawn at the box's own origin
    local.Left = 0;
    local.Top = 0;
    painter_.paint(painter, local);
}
