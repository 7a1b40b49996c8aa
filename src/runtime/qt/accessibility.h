// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "runtime/accessible.h"
#include "runtime/host_window.h"

class QWidget;

// The drawn controls as a screen reader meets them: the client area lists every label (static
// text named by what it reads) and every named shape as children of its own, ahead of its real
// widgets, and the changes the game wants heard go out as accessibility events.
class ScreenReader : public QObject {
    Q_OBJECT

public:
    // `form` is the widget that draws `window`'s controls.
    ScreenReader(const HostWindow& window, QWidget* form);
    ~ScreenReader() override;

    // After every event: tells a screen reader of what appeared or changed, at the pace of the
    // shared rule; a value held back is told when it falls due, event or none.
    void announceChanges();

private:
    const HostWindow& window_;
    QWidget* form_;
    Announcer announcer_;
    QElapsedTimer clock_;
    QTimer held_;  // a value held back falls due
};
