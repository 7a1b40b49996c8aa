// SPDX-License-Identifier: MIT
#include "runtime/qt/form_view.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "runtime/qt/system_colours.h"

FormView::FormView(const HostWindow& window, QWidget* parent)
    : QWidget(parent), window_(window), drawn_(window) {
    setFixedSize(window_.clientWidth(), window_.clientHeight());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(FormPalette());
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
QRect Pixels(const Area& area) {
    return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
}
}  // namespace

// Marks the old and the new box of every control that changed; Qt joins them into one repaint.
// Returns whether anything changed.
bool FormView::issueFrame() {
    return drawn_.update([this](const Area& area) { update(Pixels(area)); });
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
    painter.fillRect(area, ResolveColour(SystemColour::ButtonFace));
    for (const HostWindow::Drawable& control : window_.paintOrder()) {
        std::visit(
            [&](const auto* c) {
                if (Pixels(PixelsOf(*c)).intersects(area)) {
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
