// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "desktop/desktop_game.h"

namespace {

// Qt aborts the whole process when no platform can open a window: no display, a display that
// does not answer, a platform that is not there. While the application starts, Qt's messages are
// held back; a fatal one becomes one line of our own and a plain failure, and after a good start
// the held messages are written as Qt would have written them.
QStringList& Held() {
    static QStringList held;
    return held;
}

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(
            "krellix-vorn: no display to open the window on; run it on a desktop, or under a "
            "virtual one: xvfb-run build/krellix-vorn\n",
            stderr);
        std::_Exit(1);
    }
    Held().append(qFormatLogMessage(type, context, text));
}

}  // namespace

int main(int argc, char** argv) {
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : Held()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    Held().clear();
    QApplication::setApplicationName(QStringLiteral("krellix-vorn"));
    // Task bars match the window to the installed desktop entry by this name and the class.
    QGuiApplication::setDesktopFileName(QStringLiteral("krellix-vorn"));
    DesktopGame window;
    window.show();
    return QApplication::exec();
}
