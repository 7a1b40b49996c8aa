// SPDX-License-Identifier: MIT
// Plays the real desktop window for a few seconds at one pace (15 ms: Hard), with a blocker that
// follows the ball, and prints one line: the ball's lateness after its due time (p50, p99 and
// the worst, in ms), the CPU the process used per second of play and the ticks run.
// screen_reader.sh runs it with and without a listening screen reader.

#include <ctime>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "desktop/desktop_game.h"
#include "follow_ball.h"

namespace {

using Nanos = TimerScheduler::Nanos;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::lround(p * static_cast<double>(values.size() - 1)))];
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    int interval = 15;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--interval") == 0) {
            interval = std::atoi(argv[i + 1]);
        } else {
            seconds = 0;
        }
    }
    if (seconds < 1 || seconds > 600 || interval < 3 || interval > 55 || argc % 2 == 0) {
        std::fprintf(stderr,
                     "listened-play: usage: listened-play [--seconds 1..600] "
                     "[--interval 3..55]\n");
        return 2;
    }
    QApplication app(argc, argv);
    DesktopGame window;
    window.show();
    RunFor(1000);  // the window shown, and found by whoever listens

    KrellixVorn& game = window.game();
    QtRuntime& runtime = window.runtime();
    std::vector<double> lateness;
    runtime.setTimerObserver([&](Timer& timer, Nanos due, Nanos ran) {
        if (&timer != &game.tmrBall) {
            return;
        }
        lateness.push_back(static_cast<double>(ran - due) / 1e6);
        FollowTheBall(game);
        if (!game.tmrBall.Enabled) {
            game.Form_KeyPress(' ');  // a level was cleared: on to the next at once
        }
    });
    runtime.deliver([&] {
        game.tmrBall.Interval = static_cast<std::uint16_t>(interval);
        game.Form_KeyPress(' ');
    });
    const double cpuBefore = CpuMs();
    RunFor(seconds * 1000);
    const double cpu = CpuMs() - cpuBefore;
    runtime.setTimerObserver({});
    std::printf("%.2f %.2f %.2f %.1f %zu\n", Percentile(lateness, 0.5), Percentile(lateness, 0.99),
                Percentile(lateness, 1.0), cpu / seconds, lateness.size());
    return 0;
}
