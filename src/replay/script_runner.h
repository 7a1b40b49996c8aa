// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "playfield/krellix_vorn.h"
#include "playfield/window_names.h"
#include "runtime/script_host.h"

// Plays the driver's commands, one a line, on a game and the runtime it runs on (see the README
// for the command language). The same script always gives the same game.
class ScriptRunner {
public:
    ScriptRunner(ScriptHost& host, KrellixVorn& window, std::ostream& out);

    // Runs one line (without its line feed). Bad input returns what is wrong, and nothing of
    // the line has run.
    std::optional<std::string> runLine(std::string_view line);

    // Reads commands to the end of `in` or to the end of the program. Returns the exit status:
    // 0, or 2 after writing "line N: what is wrong" to `err` for the first bad line, or 1 at
    // once when `in` cannot be read or `out` or `err` cannot be written.
    int run(std::istream& in, std::ostream& err);

    bool ended() const;

private:
    using Error = std::optional<std::string>;
    enum class Takes;
    struct Command;
    static const Command* command(std::string_view name);

    // One function per command, given what the command takes (see Takes).
    Error runType(std::string_view rest);
    Error runSet(std::string_view rest);
    Error runState(std::string_view);
    Error runTimer(std::string_view name);
    Error runAdvance(std::string_view ms);
    Error runKeyDown(std::string_view code);
    Error runKeyPress(std::string_view code);
    Error runClick(std::string_view control);
    Error runMenu(std::string_view name);
    Error runAnswer(std::string_view button);
    Error runFocusLost(std::string_view);

    ScriptHost& host_;
    Runtime& runtime_;
    KrellixVorn& window_;
    std::ostream& out_;
    WindowNames names_;
};
