// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "playfield/krellix_vorn.h"
#include "runtime/headless/headless_runtime.h"
#include "script/window_names.h"

// Replays a game from commands, one a line, on the headless runtime (see the README for the
// command language). The same script always gives the same output.
class ScriptDriver {
public:
    explicit ScriptDriver(std::ostream& out);

    // Runs one line (without its line feed). Bad input returns what is wrong, and nothing of
    // the line has run.
    std::optional<std::string> runLine(std::string_view line);

    // Reads commands to the end of `in` or to the end of the program. Returns the exit status:
    // 0, or 2 after writing "line N: what is wrong" to `err` for the first bad line.
    int run(std::istream& in, std::ostream& err);

    bool ended() const { return runtime_.ended(); }
    KrellixVorn& window() { return window_; }
    HeadlessRuntime& runtime() { return runtime_; }

private:
    std::optional<std::string> runSet(std::string_view rest);

    std::ostream& out_;
    HeadlessRuntime runtime_;
    KrellixVorn window_;
    WindowNames names_;
};
