// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>

#include "alloc_counter.h"
#include "desktop/desktop_game.h"
#include "reproduce.h"
#include "run_benchmarks.h"
#include "runtime/qt/form_view.h"

namespace {

// The whole client area of a game in play (ball, blocker, thirteen blocks, every label) painted
// into an image at the given device pixel ratio, as the window paints it on a screen.
void BM_Frame(benchmark::State& state) {
    const qreal ratio = static_cast<qreal>(state.range(0));
    DesktopGame window;
    KrellixVorn& game = window.game();
    game.lblStart.Visible = false;
    QImage image(QSize(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    FormView* view = window.formView();
    {
        QPainter warm(&image);  // the first frame decodes the pictures and lays out the fonts
        view->paintForm(warm);
    }
    float left = 100;
    const std::uint64_t before = alloc_counter::mallocs();
    for (auto _ : state) {
        left = left >= 400 ? 100 : left + 5;  // the ball moves between frames
        game.shpBall.Left = left;
        QPainter painter(&image);
        view->paintForm(painter);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(alloc_counter::mallocs() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMicrosecond);

// Writes the frames the benchmark paints, in a few states of play, so that two builds of the
// painter can be compared pixel by pixel.
int DumpFrames(const QString& directory) {
    DesktopGame window;
    KrellixVorn& game = window.game();
    int written = 0;
    auto dump = [&](const char* name) {
        for (const int ratio : {1, 2}) {
            QImage image(QSize(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight) * ratio,
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            window.formView()->paintForm(painter);
            painter.end();
            const QString path = QStringLiteral("%1/%2@%3.png").arg(directory).arg(name).arg(ratio);
            if (!image.save(path)) {
                std::fprintf(stderr, "frame: cannot write %s\n", qPrintable(path));
                return false;
            }
            ++written;
        }
        return true;
    };
    bool ok = dump("start");
    game.lblStart.Visible = false;
    game.shpBall.Left = 300;
    game.lblScore2.Caption = "12300";
    game.lblBonus.Visible = true;
    game.shpBlock(4).Visible = false;
    ok = ok && dump("play");
    game.lblScore2.Caption = "12400";
    game.shpBoundaries.FillColor = 0x000000;
    game.lblStart.Visible = true;
    game.lblStart.BackColor = 0x000000;
    game.lblStart.ForeColor = 0xFFFFFF;
    game.imgGreen.Visible = true;
    ok = ok && dump("green");
    game.imgGreen.Visible = false;
    game.imgSuperman.Visible = true;
    ok = ok && dump("superman");
    std::printf("frame: wrote %d images to %s\n", written, qPrintable(directory));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    PrintReproduceLine(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        return DumpFrames(QString::fromLocal8Bit(argv[2]));
    }
    return RunBenchmarks(argc, argv);
}
