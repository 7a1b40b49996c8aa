// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// Every benchmark starts by printing the command line that reproduces its figures.
inline void PrintReproduceLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        line += (i == 0 ? "" : " ") + std::string(argv[i]);
    }
    std::printf("# reproduce: %s\n", line.c_str());
    std::fflush(stdout);
}
