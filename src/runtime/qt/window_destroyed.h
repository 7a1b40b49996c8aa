// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

// While it lives, runs `then` when the X11 window of `widget` is destroyed from outside (a window
// manager's force-close, `xdotool windowclose`): a widget that can no longer be seen must not
// leave the game waiting on it.
class WhenWindowDestroyed : public QAbstractNativeEventFilter {
public:
    WhenWindowDestroyed(const QWidget& widget, std::function<void()> then);
    ~WhenWindowDestroyed() override;
    WhenWindowDestroyed(const WhenWindowDestroyed&) = delete;
    WhenWindowDestroyed& operator=(const WhenWindowDestroyed&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    const QWidget& widget_;
    std::function<void()> then_;
};
