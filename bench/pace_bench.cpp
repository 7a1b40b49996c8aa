// SPDX-License-Identifier: MIT
// Plays the real Qt backend (offscreen) at every pace of the game for a few seconds each, with a
// blocker that follows the ball, and measures how well the ticks keep time. A plain periodic
// QTimer ticking the same game at the same interval runs right after each pace, as the
// reference.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop_game.h"
#include "follow_ball.h"
#include "reproduce.h"
#include "runtime/qt/form_view.h"

namespace {

using Nanos = TimerScheduler::Nanos;

struct Figures {
    double ratio = 0;  // achieved ticks per second / nominal
    double p50 = 0;    // lateness in milliseconds
    double p99 = 0;
    double paintsPerSecond = 0;
    long ticks = 0;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[index];
}

// Ticks per second over the run, from the first tick to the last, divided by the nominal rate.
double RateRatio(const std::vector<Nanos>& ranAt, int intervalMs) {
    if (ranAt.size() < 2) {
        return 0;
    }
    const double span = static_cast<double>(ranAt.back() - ranAt.front());
    return static_cast<double>(ranAt.size() - 1) * intervalMs * 1e6 / span;
}

// With --stalls the event loop is held up the way a loaded machine holds it up: one to two times
// a second, for 50 to 200 ms (the same sequence in every run).
class Stalls {
public:
    explicit Stalls(bool on) {
        if (!on) {
            return;
        }
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + next() % 151));
            timer_.start(500 + static_cast<int>(next() % 500));
        });
        timer_.start(500);
    }

private:
    unsigned next() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & 0x7FFF;
    }

    QTimer timer_;
    unsigned state_ = 2026;
};

void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

Figures PlayGame(DesktopGame& window, int intervalMs, int seconds) {
    KrellixVorn& game = window.game();
    QtRuntime& runtime = window.runtime();
    QElapsedTimer clock;
    clock.start();
    std::vector<Nanos> ranAt;
    std::vector<double> lateness;
    runtime.setTimerObserver([&](Timer& timer, Nanos due, Nanos ran) {
        if (&timer != &game.tmrBall) {
            return;
        }
        ranAt.push_back(ran);
        lateness.push_back(static_cast<double>(ran - due) / 1e6);
        FollowTheBall(game);
        if (!game.tmrBall.Enabled) {
            game.Form_KeyPress(' ');  // a level was cleared: the player starts the next at once
        }
    });
    runtime.deliver([&] {
        game.tmrBall.Enabled = false;
        game.tmrBall.Interval = static_cast<std::uint16_t>(intervalMs);
        game.Form_KeyPress(' ');
    });
    const long paintsBefore = window.formView()->framesPainted();
    RunFor(seconds * 1000);
    const long paints = window.formView()->framesPainted() - paintsBefore;
    runtime.deliver([&] { game.tmrBall.Enabled = false; });
    runtime.setTimerObserver({});
    return {RateRatio(ranAt, intervalMs), Percentile(lateness, 0.5), Percentile(lateness, 0.99),
            static_cast<double>(paints) / seconds, static_cast<long>(ranAt.size())};
}

// The same game ticked by a periodic QTimer. Its lateness is measured against the beat it
// started on (a QTimer that falls behind skips to the next beat, so a skipped tick is not
// counted as lateness).
Figures PlayWithPlainTimer(DesktopGame& window, int intervalMs, int seconds) {
    KrellixVorn& game = window.game();
    QElapsedTimer clock;
    clock.start();
    std::vector<Nanos> ranAt;
    std::vector<double> lateness;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    Nanos started = 0;
    const Nanos interval = intervalMs * TimerScheduler::kMillisecond;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Nanos now = clock.nsecsElapsed();
        const Nanos sinceBeat = (now - started) % interval;
        // Just before a beat counts as early, not as a whole interval late.
        const Nanos late = sinceBeat > interval - interval / 4 ? sinceBeat - interval : sinceBeat;
        lateness.push_back(static_cast<double>(late) / 1e6);
        ranAt.push_back(now);
        game.tmrBall_Timer();
        FollowTheBall(game);
        window.formView()->requestFrame();
    });
    const long paintsBefore = window.formView()->framesPainted();
    started = clock.nsecsElapsed();
    timer.start(intervalMs);
    RunFor(seconds * 1000);
    timer.stop();
    const long paints = window.formView()->framesPainted() - paintsBefore;
    return {RateRatio(ranAt, intervalMs), Percentile(lateness, 0.5), Percentile(lateness, 0.99),
            static_cast<double>(paints) / seconds, static_cast<long>(ranAt.size())};
}

}  // namespace

int main(int argc, char** argv) {
    PrintReproduceLine(argc, argv);
    int seconds = 5;
    bool stalls = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--stalls") == 0) {
            stalls = true;
        } else {
            std::fprintf(stderr,
                         "pace: unknown argument %s (usage: pace [--seconds N] [--stalls])\n",
                         argv[i]);
            return 2;
        }
    }
    if (seconds < 1 || seconds > 600) {
        std::fprintf(stderr, "pace: --seconds takes a whole number from 1 to 600\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    DesktopGame window;
    window.show();
    RunFor(200);
    const Stalls stall(stalls);

    std::vector<int> paces = {55, 45, 25, 15};
    for (int interval = 42; interval >= 3; interval -= 3) {
        paces.push_back(interval);  // Progressive: 3 ms faster every level
    }
    std::printf("%d s per pace%s; lateness in ms after the due time (QTimer: after its beat)\n",
                seconds, stalls ? ", event loop stalled 50-200 ms once or twice a second" : "");
    std::printf("%-6s | %-8s %7s %7s %8s | %-8s %7s %7s %8s\n", "pace", "game", "p50", "p99",
                "paints/s", "QTimer", "p50", "p99", "paints/s");
    int outside = 0;
    for (const int interval : paces) {
        const Figures game = PlayGame(window, interval, seconds);
        const Figures plain = PlayWithPlainTimer(window, interval, seconds);
        const bool ok = game.ratio >= 0.99 && game.ratio <= 1.01;
        outside += ok ? 0 : 1;
        std::printf("%3d ms | %8.4f %7.2f %7.2f %8.1f | %8.4f %7.2f %7.2f %8.1f%s\n", interval,
                    game.ratio, game.p50, game.p99, game.paintsPerSecond, plain.ratio, plain.p50,
                    plain.p99, plain.paintsPerSecond, ok ? "" : "  <- outside 0.99..1.01");
        std::fflush(stdout);
    }
    std::printf("paces outside 0.99..1.01: %d of %zu\n", outside, paces.size());
    return 0;
}
