// SPDX-License-Identifier: MIT
// One of the two windows that key-to-screen measures, at a place of the screen given to it: the
// game's own window in play (`game X`), or a bare Qt window that moves a red rectangle 23 pixels
// on each arrow key (`bare X`), the least a Qt window can take from key to screen. Once shown it
// prints "ready WINDOW LEFT ROW": its X window id, and the screen position of its painted area's
// left edge and of a row through the blocker (or the rectangle).

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

namespace {

constexpr int kRowInArea = 376;  // through the blocker: Top 368, Height 17

class BareArea : public QWidget {
public:
    BareArea() {
        setFixedSize(640, 432);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            left_ += event->key() == Qt::Key_Left ? -23 : 23;
            update();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.fillRect(left_, 368, 89, 17, Qt::red);
    }

private:
    int left_ = 192;
};

void Ready(QWidget* top, QWidget* area) {
    const QPoint origin = area->mapToGlobal(QPoint(0, 0));
    std::printf("ready %llu %d %d\n", static_cast<unsigned long long>(top->winId()), origin.x(),
                origin.y() + kRowInArea);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const int x = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 0;
    if (argc != 3 || (kind != QLatin1String("game") && kind != QLatin1String("bare"))) {
        std::fprintf(stderr, "usage: key-target game|bare X\n");
        return 2;
    }
    std::unique_ptr<QWidget> top;
    QWidget* area = nullptr;
    if (kind == QLatin1String("bare")) {
        top = std::make_unique<BareArea>();
        area = top.get();
    } else {
        auto window = std::make_unique<DesktopGame>();
        DesktopGame& w = *window;
        area = w.formView();
        // In play from the start, with lives enough that no game over comes between presses.
        w.runtime().keyPress(' ');
        auto* lives = new QTimer(&w);
        QObject::connect(lives, &QTimer::timeout, &w, [&w] {
            w.runtime().deliver([&w] { w.game().lblLives2.Caption = std::string(1, '9'); });
        });
        lives->start(200);
        top = std::move(window);
    }
    top->move(x, 0);
    top->show();
    if (!QTest::qWaitForWindowExposed(top.get())) {
        return 1;
    }
    QTest::qWait(300);
    Ready(top.get(), area);
    return QApplication::exec();
}
