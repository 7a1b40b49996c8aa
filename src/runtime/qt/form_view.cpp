#include "runtime/qt/form_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

FormView::FormView(const KrellixVorn& window, QWidget* parent) : QWidget(parent), window_(window) {
    setFixedSize(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight);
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
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    sinceFrame_.start();
}

void FormView::requestFrame() {
    if (frameTimer_.isActive()) {
        return;  // a frame is already on its way
    }
    const qint64 elapsed = sinceFrame_.elapsed();
    if (elapsed >= frameIntervalMs_) {
        update();
    } else {
        frameTimer_.start(static_cast<int>(frameIntervalMs_ - elapsed));
    }
}

void FormView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        painter_.setPalette(palette());
    }
    QWidget::changeEvent(event);
}

void FormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintForm(painter);
    sinceFrame_.restart();
    ++framesPainted_;
}

void FormView::paintForm(QPainter& painter) {
    painter.fillRect(rect(), palette().color(QPalette::Button));
    for (const KrellixVorn::Drawable& control : window_.paintOrder()) {
        std::visit([&](const auto* c) { painter_.paint(painter, *c); }, control);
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
