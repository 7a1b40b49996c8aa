// SPDX-License-Identifier: MIT
#include <iostream>

#include "script/script_driver.h"

// krellix-vorn-script: replays a game from commands on standard input.
int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << argv[0] << ": takes no arguments; reads commands on standard input\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    ScriptDriver driver(std::cout);
    return driver.run(std::cin, std::cerr);
}
