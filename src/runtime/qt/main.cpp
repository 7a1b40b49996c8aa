#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/qt/game_window.h"

namespace {

// Whether a local X display answers: Qt aborts the whole process when it cannot connect, so the
// game looks first and says what to do instead.
bool LocalXDisplayAnswers(const std::string& display) {
    if (display.empty() || display.front() != ':') {
        return true;  // a remote display: let Qt try it
    }
    const std::string number = display.substr(1, display.find('.') - 1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    if (path.size() >= sizeof(address.sun_path)) {
        return true;
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return true;
    }
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

bool DisplayAvailable() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return true;
    }
    const QByteArray display = qgetenv("DISPLAY");
    return !display.isEmpty() && LocalXDisplayAnswers(display.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "krellix-vorn: no display found; run it on a desktop, or under a virtual "
                     "one: xvfb-run build/krellix-vorn\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("krellix-vorn"));
    // Task bars match the window to the installed desktop entry by this name and the class.
    QGuiApplication::setDesktopFileName(QStringLiteral("krellix-vorn"));
    GameWindow window;
    window.show();
    return QApplication::exec();
}
