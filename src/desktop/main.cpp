// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/command_line.h"
#include "desktop/desktop_game.h"
#include "desktop/program_icon.h"
#include "desktop/record_file.h"
#include "desktop/replay.h"
#include "identity.h"
#include "playfield/state_json.h"
#include "runtime/recorder.h"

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
        std::fprintf(stderr,
                     "%s: no display to open the window on; run it on a desktop, or under a "
                     "virtual one: xvfb-run build/%s\n",
                     identity::kProgram, identity::kProgram);
        std::_Exit(1);
    }
    Held().append(qFormatLogMessage(type, context, text));
}

// With no session bus to reach, libdbus starts one of its own for Qt (dbus-launch
// --autolaunch): a daemon that outlives the game and writes under ~/.dbus. The game needs
// nothing of D-Bus, so where there is no bus it goes without one. A bus named in the
// environment, or the user's bus in XDG_RUNTIME_DIR, is used as before.
void GoWithoutAStartedBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))) {
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    if (!commandLine.play) {
        // Help or a version that never reached its reader is a failure, said where it can be.
        errno = 0;
        if (std::fputs(commandLine.out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            const int error = errno;
            std::fprintf(stderr, "%s: cannot write standard output%s%s\n", identity::kProgram,
                         error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
            return 1;
        }
        std::fputs(commandLine.err.c_str(), stderr);
        return commandLine.status;
    }
    // The record is made before anything else, so a file that cannot be made costs no window.
    RecordFile recordFile;
    if (!commandLine.recordFile.empty()) {
        const std::string why = recordFile.open(commandLine.recordFile, commandLine.force);
        if (!why.empty()) {
            std::fprintf(stderr, "%s: %s\n", identity::kProgram, why.c_str());
            return 1;
        }
    }
    // A record to show is read and checked whole before any window opens.
    Replay replay;
    if (!commandLine.replayFile.empty()) {
        replay = ReadReplay(commandLine.replayFile);
        if (replay.status != 0) {
            std::fprintf(stderr, "%s: %s\n", identity::kProgram, replay.error.c_str());
            return replay.status;
        }
    }
    TakeOutOwnOptions(argc, argv);
    GoWithoutAStartedBus();
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : Held()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    Held().clear();
    const std::string leftOver = LeftOverArguments(argc, argv);
    if (!leftOver.empty()) {
        std::fputs(leftOver.c_str(), stderr);
        return 2;
    }
    QApplication::setApplicationName(QString::fromLatin1(identity::kProgram));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    // Task bars match the window to the installed desktop entry by this name and the class (and
    // on Wayland by the app id, which Qt takes from it).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kProgram));
    DesktopGame* shown = nullptr;
    Recorder recorder([&](std::string_view line) { return recordFile.writeLine(line); },
                      [&] { return StateJson(WindowNames(shown->game()), shown->game()); });
    DesktopGame window(commandLine.recordFile.empty() ? nullptr : &recorder);
    shown = &window;
    window.setWindowIcon(ProgramIcon());
    if (commandLine.scale != 1.0) {
        window.setWindowScale(commandLine.scale);
    }
    if (commandLine.fullScreen) {
        window.showFullScreen();
    } else {
        window.show();
    }
    if (!commandLine.replayFile.empty()) {
        ShowReplay(window, std::move(replay));
    }
    int status = QApplication::exec();
    if (recorder.failed()) {
        std::fprintf(stderr, "%s: %s\n", identity::kProgram, recordFile.failure().c_str());
        status = 1;
    }
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Qt 6.4's Wayland client now and then waits for ever on its event thread while the
        // application is torn down: the window has gone, the process never ends. The game keeps
        // nothing that needs writing out, so it leaves at once.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
