// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

// Runs the Google Benchmarks named on the command line; an unknown flag is an error (exit 2).
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
