// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "playfield/krellix_vorn.h"
#include "reproduce.h"
#include "run_benchmarks.h"
#include "runtime/headless/headless_runtime.h"

namespace {

// The window as the game starts it, on the headless runtime (beeps are only counted).
struct Window {
    HeadlessRuntime runtime;
    KrellixVorn game{runtime};

    Window() {
        runtime.attach(game);
        game.load();
        game.Form_KeyPress(' ');
    }

    void placeBall(float left, float top, bool down, bool right) {
        game.shpBall.Left = left;
        game.shpBall.Top = top;
        game.blnBallDown = down;
        game.blnBallRight = right;
    }
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(alloc_counter::news() - before), benchmark::Counter::kAvgIterations);
}

// The common tick: the ball in the open, nothing hit, no caption changed.
void BM_FreeFlight(benchmark::State& state) {
    Window w;
    const std::uint64_t before = alloc_counter::news();
    for (auto _ : state) {
        w.placeBall(144, 192, true, true);
        w.game.tmrBall_Timer();
        benchmark::DoNotOptimize(w.game.shpBall.Top);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FreeFlight);

// The ball rises into shpBlock3 from below: the block goes, the score caption changes, a beep.
void BM_BlockHit(benchmark::State& state) {
    Window w;
    const std::uint64_t before = alloc_counter::news();
    for (auto _ : state) {
        w.game.shpBlock(3).Left = 200;
        w.game.shpBlock(3).Visible = true;
        w.game.lblScore2.Caption = "0";
        w.placeBall(230, 121, false, true);
        w.game.tmrBall_Timer();
        benchmark::DoNotOptimize(w.game.shpBlock(3).Visible);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_BlockHit);

// The same hit on the last block left: the next level is set out and the game waits.
void BM_LevelClear(benchmark::State& state) {
    Window w;
    const std::uint64_t before = alloc_counter::news();
    for (auto _ : state) {
        for (Shape& block : w.game.rowShapes) {
            block.Visible = false;
        }
        w.game.shpBlock(3).Left = 200;
        w.game.shpBlock(3).Visible = true;
        w.game.lblScore2.Caption = "0";
        w.game.lblLevel2.Caption = "1";
        w.placeBall(230, 121, false, true);
        w.game.tmrBall_Timer();
        benchmark::DoNotOptimize(w.game.lblLevel2.Caption);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_LevelClear);

}  // namespace

int main(int argc, char** argv) {
    PrintReproduceLine(argc, argv);
    return RunBenchmarks(argc, argv);
}
