// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// What the command line asks for, read before the toolkit starts so that --help, --version and a
// mistyped option need no display.
struct CommandLine {
    bool play = true;  // false: write `out` and `err` and exit with `status`
    int status = 0;
    std::string out;
    std::string err;
    double scale = 1.0;  // the window's size as a multiple of the form's own
    bool fullScreen = false;
    std::string recordFile;  // --record: where the game is written as it goes
    bool force = false;      // --force: the record may replace a file
    std::string replayFile;  // --replay: a record to show instead of a game
};

// The game's own options and the toolkit's; the toolkit's are only let through here,
// QApplication takes them out of argv itself.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// Takes the game's own options out of argv, so that the toolkit sees only its own.
void TakeOutOwnOptions(int& argc, char** argv);

// One line for what the toolkit left of the command line; empty when it took everything.
std::string LeftOverArguments(int argc, const char* const* argv);
