// SPDX-License-Identifier: MIT
#include "runtime/qt/message_box.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

class GameMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustAnswer = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (mustAnswer && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (mustAnswer && clickedButton() == nullptr) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// A box whose window something else destroyed (`xdotool windowclose`, a window manager's
// force-close) can be neither seen nor answered: it is answered with its default button, as
// the driver answers a box with no answer queued, rather than leaving the game waiting on it.
class AnswerWhenDestroyed : public QAbstractNativeEventFilter {
public:
    AnswerWhenDestroyed(QMessageBox& box, QAbstractButton* answer) : box_(box), answer_(answer) {
        qApp->installNativeEventFilter(this);
    }
    ~AnswerWhenDestroyed() override { qApp->removeNativeEventFilter(this); }
    AnswerWhenDestroyed(const AnswerWhenDestroyed&) = delete;
    AnswerWhenDestroyed& operator=(const AnswerWhenDestroyed&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !box_.testAttribute(Qt::WA_WState_Created)) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
            return false;
        }
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == static_cast<xcb_window_t>(box_.winId())) {
            QMetaObject::invokeMethod(
                answer_, [answer = answer_] { answer->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QMessageBox& box_;
    QAbstractButton* answer_;
};

// The boxes carry no icon, and their buttons none either, whatever the desktop's style adds.
void ClearIcons(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
}

}  // namespace

int ShowMessageBox(QWidget* parent, const std::string& prompt, MsgBoxButtons buttons,
                   const std::optional<std::string>& title) {
    GameMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(QString::fromStdString(title.value_or(std::string())));
    // The game joins lines with a carriage return and a line feed.
    box.setText(
        QString::fromStdString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (buttons == MsgBoxButtons::YesNo) {
        box.mustAnswer = true;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        ClearIcons(box);
        const AnswerWhenDestroyed fallback(box, box.button(QMessageBox::Yes));
        box.exec();
        return box.clickedButton() == box.button(QMessageBox::No) ? vbNo : vbYes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    ClearIcons(box);
    const AnswerWhenDestroyed fallback(box, box.button(QMessageBox::Ok));
    box.exec();
    return vbOK;
}
