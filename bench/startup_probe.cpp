// SPDX-License-Identifier: MIT
// Starts the game's window as the game does (or, for comparison, a bare Qt window with a menu bar
// and a painted 640 by 432 area, with or without the game's captions) and reports, on one line
// each: the time from launch to the first painted frame and the CPU used until then, the resident
// memory 3 s later, and the CPU used over 10 s at the start prompt and over 10 s of play at 15 ms.
// The launch time is given by the caller (nanoseconds of the real-time clock), so the figures
// include loading the program and its libraries. Just before its event loop would start (where the
// game calls exec()) it writes "startup-probe: exec" to standard error, a mark for counting what
// went to the X server before. --frame-only stops after the first frame, --memory after the memory.

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

#include "desktop/desktop_game.h"
#include "desktop/program_icon.h"
#include "follow_ball.h"
#include "identity.h"
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/headless/headless_runtime.h"
#include "runtime/qt/control_painter.h"
#include "runtime/qt/form_view.h"

namespace {

long long RealtimeNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A figure of /proc/self/status in megabytes: "VmRSS:" now, "VmHWM:" at its peak.
double StatusMegabytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The reference: the least a Qt window like the game's can cost. With `captions`, it also draws
// the game's captions with the game's painter: what the text of the first frame costs alone.
class BareArea : public QWidget {
public:
    explicit BareArea(bool captions) {
        setFixedSize(640, 432);
        if (captions) {
            captions_ = std::make_unique<Captions>();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.drawRect(8, 8, 480, 416);
        if (!captions_) {
            return;
        }
        for (const HostWindow::Drawable& drawn : captions_->model.paintOrder()) {
            if (const Label* const* label = std::get_if<const Label*>(&drawn)) {
                captions_->painter.paint(painter, **label);
            }
        }
    }

private:
    struct Captions {
        HeadlessRuntime runtime;
        KrellixVorn model{runtime};
        ControlPainter painter;
    };
    std::unique_ptr<Captions> captions_;
};

std::unique_ptr<QMainWindow> BareWindow(bool captions) {
    auto window = std::make_unique<QMainWindow>();
    for (const char* menu : {"&File", "&Settings", "&Help"}) {
        window->menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    }
    window->setCentralWidget(new BareArea(captions));
    return window;
}

// Notes when the watched widget has painted for the first time and the frame has been handed on.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, [this] {
                painted = RealtimeNanos();
                cpu = CpuSeconds();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    bool seen = false;
    long long painted = 0;
    double cpu = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: startup-probe game|bare|captions LAUNCH_NS [--frame-only|--memory]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        return Usage();
    }
    const bool game = std::strcmp(argv[1], "game") == 0;
    const bool captions = std::strcmp(argv[1], "captions") == 0;
    if (!game && !captions && std::strcmp(argv[1], "bare") != 0) {
        return Usage();
    }
    char* end = nullptr;
    const long long launched = std::strtoll(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || launched <= 0) {
        return Usage();
    }
    const bool frameOnly = argc == 4 && std::strcmp(argv[3], "--frame-only") == 0;
    const bool memoryOnly = argc == 4 && std::strcmp(argv[3], "--memory") == 0;
    if (argc == 4 && !frameOnly && !memoryOnly) {
        return Usage();
    }

    QApplication app(argc, argv);
    FirstPaint firstPaint;
    std::unique_ptr<DesktopGame> gameWindow;
    std::unique_ptr<QMainWindow> bareWindow;
    if (game) {
        // As the game's main() does.
        QApplication::setApplicationName(QString::fromLatin1(identity::kProgram));
        QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kProgram));
        gameWindow = std::make_unique<DesktopGame>();
        gameWindow->setWindowIcon(ProgramIcon());
        gameWindow->formView()->installEventFilter(&firstPaint);
        gameWindow->show();
    } else {
        bareWindow = BareWindow(captions);
        bareWindow->centralWidget()->installEventFilter(&firstPaint);
        bareWindow->show();
    }
    std::fputs("startup-probe: exec\n", stderr);
    QElapsedTimer waited;
    waited.start();
    while (firstPaint.painted == 0 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (firstPaint.painted == 0) {
        std::fprintf(stderr, "startup-probe: no frame was painted within 10 s\n");
        return 1;
    }
    std::printf("first_frame_ms %.2f\n", static_cast<double>(firstPaint.painted - launched) / 1e6);
    std::printf("cpu_to_frame_ms %.2f\n", firstPaint.cpu * 1e3);
    std::fflush(stdout);
    if (frameOnly) {
        return 0;
    }

    RunFor(3000);
    std::printf("rss_mb %.2f\n", StatusMegabytes("VmRSS:"));
    std::printf("peak_rss_mb %.2f\n", StatusMegabytes("VmHWM:"));
    std::fflush(stdout);
    if (memoryOnly) {
        return 0;
    }

    double cpu = CpuSeconds();
    QElapsedTimer span;
    span.start();
    RunFor(10000);
    std::printf("cpu_prompt_percent %.2f\n",
                100.0 * (CpuSeconds() - cpu) / (static_cast<double>(span.elapsed()) / 1000.0));
    std::fflush(stdout);
    if (!game) {
        return 0;
    }

    // Insane (15 ms), started with a key; the blocker follows the ball so the game goes on.
    KrellixVorn& g = gameWindow->game();
    QtRuntime& runtime = gameWindow->runtime();
    runtime.click(g.menu("mnuSettingsDifficultyInsane"));
    runtime.setTimerObserver([&](Timer& timer, TimerScheduler::Nanos, TimerScheduler::Nanos) {
        if (&timer != &g.tmrBall) {
            return;
        }
        FollowTheBall(g);
        if (!g.tmrBall.Enabled) {
            g.Form_KeyPress(' ');
        }
    });
    runtime.deliver([&] { g.Form_KeyPress(' '); });
    cpu = CpuSeconds();
    span.restart();
    RunFor(10000);
    std::printf("cpu_play15_percent %.2f\n",
                100.0 * (CpuSeconds() - cpu) / (static_cast<double>(span.elapsed()) / 1000.0));
    std::printf("ticks_played %ld\n", runtime.timerEventsRun());
    return 0;
}
