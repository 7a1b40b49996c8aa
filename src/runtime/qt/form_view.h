// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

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
class FormView : public QWidget {
    Q_OBJECT

public:
    explicit FormView(const HostWindow& window, QWidget* parent = nullptr);

    void requestFrame();
    // The frame of a key or a click: out at once, with whatever a waiting frame would have shown.
    void sendFrameNow();
    long framesPainted() const { return framesPainted_; }

    // Paints the whole client area, as the window shows it, with `painter`.
    void paintForm(QPainter& painter);
    // Paints the part of it within `area`.
    void paintForm(QPainter& painter, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool issueFrame();
    void earnCredit();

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
