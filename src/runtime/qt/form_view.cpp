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
    : QWidget(parent),
      window_(window),
      drawn_(window),
      formSize_(window.clientWidth(), window.clientHeight()) {
    setMinimumSize(formSize_);
    resize(formSize_);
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

QPoint Rounded(const QPointF& point) {
    return QPoint(qRound(point.x()), qRound(point.y()));
}
}  // namespace

QRect FormView::toView(const QRectF& form) const {
    const QPoint topLeft = Rounded(origin_ + form.topLeft() * scale_);
    return QRect(topLeft, Rounded(origin_ + form.bottomRight() * scale_) - QPoint(1, 1));
}

void FormView::setPreferredScale(qreal scale) {
    preferredScale_ = scale;
    updateGeometry();
}

QSize FormView::sizeHint() const {
    return (QSizeF(formSize_) * preferredScale_).toSize();
}

void FormView::place(QWidget* widget, const QRectF& form, const QFont* font) {
    placed_.push_back({widget, form, font != nullptr ? std::optional<QFont>(*font) : std::nullopt});
    applyPlace(placed_.back());
}

void FormView::applyPlace(const Placed& placed) const {
    if (placed.widget->parentWidget() == this) {
        placed.widget->setGeometry(toView(placed.form));
    } else {
        const QRectF scaled(placed.form.topLeft() * scale_, placed.form.size() * scale_);
        placed.widget->setGeometry(
            QRect(Rounded(scaled.topLeft()), Rounded(scaled.bottomRight()) - QPoint(1, 1)));
    }
    if (placed.font) {
        QFont font = *placed.font;
        if (font.pixelSize() > 0) {
            font.setPixelSize(qRound(font.pixelSize() * scale_));
        } else {
            font.setPointSizeF(font.pointSizeF() * scale_);
        }
        placed.widget->setFont(font);
    }
}

qreal FormView::scaleOf(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const auto* view = qobject_cast<const FormView*>(widget)) {
            return view->scale();
        }
    }
    return 1.0;
}

// The largest whole form that fits, centred on whole pixels so that a scale of 1 draws every
// pixel where the form itself has it.
void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scale_ = std::min(static_cast<qreal>(width()) / formSize_.width(),
                      static_cast<qreal>(height()) / formSize_.height());
    const QSizeF drawn = QSizeF(formSize_) * scale_;
    origin_ = QPointF(std::floor((width() - drawn.width()) / 2),
                      std::floor((height() - drawn.height()) / 2));
    for (const Placed& placed : placed_) {
        applyPlace(placed);
    }
    update();
}

bool FormView::drawsAsIs() const {
    return scale_ == 1.0 && origin_.isNull();
}

// Marks the old and the new box of every control that changed; Qt joins them into one repaint.
// Scaled, a box also takes the pixels its smoothed edges reach. Returns whether anything changed.
bool FormView::issueFrame() {
    if (drawsAsIs()) {
        return drawn_.update([this](const Area& area) { update(Pixels(area)); });
    }
    return drawn_.update(
        [this](const Area& area) { update(toView(QRectF(Pixels(area))).adjusted(-1, -1, 1, 1)); });
}

void FormView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (drawsAsIs()) {
        paintForm(painter, event->rect());
    } else {
        painter.fillRect(event->rect(), ResolveColour(SystemColour::ButtonFace));
        painter.translate(origin_);
        painter.scale(scale_, scale_);
        const QRect area =
            painter.worldTransform().inverted().mapRect(QRectF(event->rect())).toAlignedRect();
        paintForm(painter, area & QRect(QPoint(0, 0), formSize_));
    }
    ++framesPainted_;
}

void FormView::paintForm(QPainter& painter) {
    paintForm(painter, QRect(QPoint(0, 0), formSize_));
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
    if (const qreal scale = FormView::scaleOf(this); scale != 1.0) {
        painter.scale(scale, scale);
    }
    Picture local = picture_;  // drawn at the box's own origin
    local.Left = 0;
    local.Top = 0;
    painter_.paint(painter, local);
}
