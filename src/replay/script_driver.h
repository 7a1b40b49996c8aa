// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "playfield/krellix_vorn.h"
#include "replay/script_runner.h"
#include "runtime/headless/headless_runtime.h"

// Replays a game from commands, one a line, on the headless runtime (see the README for the
// command language). The same script always gives the same output.
class ScriptDriver {
public:
    explicit ScriptDriver(std::ostream& out);

    // Runs one line (without its line feed). Bad input returns what is wrong, and nothing of
    // the line has run.
    std::optional<std::string> runLine(std::string_view line) { return runner_.runLine(line); }

    // Reads commands to the end of `in` or to the end of the program. Returns the exit status:
    // 0, or 2 after writing "line N: what is wrong" to `err` for the first bad line, or 1 at
    // once when `in` cannot be read or `out` or `err` cannot be written.
    int run(std::istream& in, std::ostream& err) { return runner_.run(in, err); }

    bool ended() const { return runtime_.ended(); }
    KrellixVorn& window() { return window_; }
    HeadlessRuntime& runtime() { return runtime_; }

private:
    std::ostream& out_;
    HeadlessRuntime runtime_;
    KrellixVorn window_;
    ScriptRunner runner_;
};
