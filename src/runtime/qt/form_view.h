// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "runtime/drawn_controls.h"
#include "runtime/host_window.h"
#include "runtime/qt/control_painter.h"

// The window's client area: the playfield, the panel and every drawn control, painted from the
// controls' state in stacking order. Repaints are asked for with requestFrame(), which sends a
// frame after a quiet spell at once and coalesces a stream of them to one a display refresh,
// however fast the game ticks; a frame that answers the player (sendFrameNow()) never waits for
// the stream. A frame repaints only the boxes of the controls that changed since the last one
// (where they were and where they are): a moving ball costs a few hundred pixels, not the whole
// window. The client area and the widgets on it keep the window's own light colours whatever
// the desktop's theme.
//
// The view may be any size from the form's own up: the form is drawn as one, scaled to the
// largest size that keeps its proportions, centred, with the form's background around it. It is
// drawn at device pixels, not blown up, so edges and text stay sharp; the widgets that lie on it
// are placed and sized with it.
class FormView : public QWidget {
    Q_OBJECT

public:
    explicit FormView(const HostWindow& window, QWidget* parent = nullptr);

    // How many device-independent pixels one of the form's pixels takes, and where the form's
    // top left lies in the view.
    qreal scale() const { return scale_; }
    QPointF origin() const { return origin_; }
    // A rectangle of the form in the view's coordinates, its edges rounded to whole pixels.
    QRect toView(const QRectF& form) const;
    // The scale this view asks its window for, as its size hint.
    void setPreferredScale(qreal scale);
    QSize sizeHint() const override;
    // Keeps `widget`, a child of this view or of a widget placed on it, at `form` (in its
    // parent's form coordinates) whatever the scale; with `font`, its text scales too.
    void place(QWidget* widget, const QRectF& form, const QFont* font = nullptr);
    // The scale of the form that `widget` lies on; 1 off any form.
    static qreal scaleOf(const QWidget* widget);

    void requestFrame();
    // The frame of a key or a click: out at once, with whatever a waiting frame would have shown.
    void sendFrameNow();
    long framesPainted() const { return framesPainted_; }

    // Paints the whole form, at its own size, with `painter`.
    void paintForm(QPainter& painter);
    // Paints the part of it within `area`.
    void paintForm(QPainter& painter, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The widgets placed are this view's descendants, and go with it.
    struct Placed {
        QWidget* widget;
        QRectF form;
        std::optional<QFont> font;
    };

    bool drawsAsIs() const;
    bool issueFrame();
    void earnCredit();
    void applyPlace(const Placed& placed) const;

    // Frames that may go out at once, one after the other, after a quiet spell.
    static constexpr double kFrameBurst = 2.0;

    const HostWindow& window_;
    ControlPainter painter_;
    DrawnControls drawn_;  // as each control looked when its pixels were last asked for
    QElapsedTimer sinceCredit_;
    double credit_ = kFrameBurst;
    QTimer frameTimer_;
    int frameIntervalMs_ = 16;
    long framesPainted_ = 0;
    const QSize formSize_;
    qreal scale_ = 1.0;
    QPointF origin_;
    qreal preferredScale_ = 1.0;
    std::vector<Placed> placed_;
};

// A picture in a box of its own, stretched smoothly to it (the frame's picture of the keys).
class PictureBox : public QWidget {
public:
    PictureBox(const Picture& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Picture& picture_;
    ControlPainter painter_;
};
