// SPDX-License-Identifier: MIT
#include "runtime/qt/window_destroyed.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

WhenWindowDestroyed::WhenWindowDestroyed(const QWidget& widget, std::function<void()> then)
    : widget_(widget), then_(std::move(then)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WhenWindowDestroyed::~WhenWindowDestroyed() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WhenWindowDestroyed::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // A widget without a native window yet has none to lose, and asking for its id would make one.
    if (eventType != "xcb_generic_event_t" || !widget_.testAttribute(Qt::WA_WState_Created)) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == static_cast<xcb_window_t>(widget_.winId())) {
        then_();
    }
    return false;
}
