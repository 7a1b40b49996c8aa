// SPDX-License-Identifier: MIT
#include "runtime/qt/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "runtime/qt/window_destroyed.h"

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

// A box whose window something else destroyed can be neither seen nor answered: it is answered
// with its default button, as the driver answers a box with no answer queued, rather than leaving
// the game waiting on it.
std::function<void()> ClickLater(QAbstractButton* answer) {
    return [answer] {
        QMetaObject::invokeMethod(
            answer, [answer] { answer->click(); }, Qt::QueuedConnection);
    };
}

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
        const WhenWindowDestroyed fallback(box, ClickLater(box.button(QMessageBox::Yes)));
        box.exec();
        return box.clickedButton() == box.button(QMessageBox::No) ? vbNo : vbYes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    ClearIcons(box);
    const WhenWindowDestroyed fallback(box, ClickLater(box.button(QMessageBox::Ok)));
    box.exec();
    return vbOK;
}
