// SPDX-License-Identifier: MIT
#include "desktop/replay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "identity.h"
#include "replay/script_driver.h"
#include "replay/script_runner.h"

// The file is read whole and played through a headless driver, and its output is thrown away. A
// refusal returns the driver's status and its error text, prefixed with the path. Only a record
// the driver accepts is split into lines; getline drops each '\n' but keeps any '\r'.
Replay ReadReplay(const std::string& path) {
    Replay replay;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        replay.status = 1;
        replay.error = "cannot read the record " + path + ": " + std::strerror(errno);
        return replay;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    // The headless driver plays it first: a record it refuses is refused here, in its words.
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver check(out);
    const std::string text = whole.str();
    std::istringstream lines(text);
    replay.status = check.run(lines, err);
    if (replay.status != 0) {
        replay.error = path + ": " + err.str();
        // Trailing newlines are trimmed, because main prints the error with its own newline.
        while (!replay.error.empty() && replay.error.back() == '\n') {
            replay.error.pop_back();
        }
        return replay;
    }
    std::istringstream again(text);
    for (std::string line; std::getline(again, line);) {
        replay.lines.push_back(line);
    }
    return replay;
}

namespace {

// While a replay runs, the player's input goes nowhere, but Escape ends it.
class WatchOnly : public QObject {
public:
    // Parenting to the window deletes the filter along with it.
    explicit WatchOnly(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    window_->close();
                }
                // Every key press is swallowed, Escape included, once it has closed the window.
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::InputMethod:
                return true;
            case QEvent::ActivationChange:
            case QEvent::WindowDeactivate:
                // Activation changes of other objects pass on.
                return watched == window_;  // the game hears of no focus lost
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    QWidget* window_;
};

}  // namespace

// The filter is installed on the application, so it sees input bound for every object. ShowReplay
// runs before exec, so the lines are deferred with a zero-delay timer until the event loop runs,
// and the replay is moved into the lambda that owns it. Before each line the loop stops if the
// script has ended, the application is closing, or the window is hidden.
void ShowReplay(DesktopGame& window, Replay replay) {
    QtRuntime& runtime = window.runtime();
    runtime.playScript();
    // The end of the recorded game leaves its last frame on show.
    QObject::disconnect(&runtime, &QtRuntime::programFinished, &window, nullptr);
    qApp->installEventFilter(new WatchOnly(&window));
    QTimer::singleShot(0, &window, [&window, replay = std::move(replay)] {
        std::ostringstream out;
        ScriptRunner runner(window.runtime(), window.game(), out);
        for (const std::string& line : replay.lines) {
            if (runner.ended() || QCoreApplication::closingDown() || !window.isVisible()) {
                break;
            }
            runner.runLine(line);
            // After each line the window is brought up to the state that line left in the model.
            window.syncFromModel();
        }
        if (window.isVisible()) {
            std::printf("%s: the replay is over; Escape or closing the window ends it\n",
                        identity::kProgram);
            std::fflush(stdout);
        }
    });
}
