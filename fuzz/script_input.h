// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Feeds `input` to a fresh script driver line by line, as its command reader would, and runs
// what it accepts. Returns what went wrong when the driver broke one of its promises: a bad line
// must be reported in one line and leave the game and the output untouched, and every line the
// driver prints must be one it knows. The virtual time one input may advance is capped, since a
// long advance only replays ticks the fuzzer has already seen.
std::optional<std::string> RunScriptInput(std::string_view input);
