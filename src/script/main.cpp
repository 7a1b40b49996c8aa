// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <iostream>

#include "replay/script_driver.h"
#include "script/fd_out_buf.h"

// krellix-vorn-script: replays a game from commands on standard input.
int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << argv[0] << ": takes no arguments; reads commands on standard input\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    FdOutBuf outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    ScriptDriver driver(out);
    return driver.run(std::cin, std::cerr);
}
