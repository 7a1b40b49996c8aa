// SPDX-License-Identifier: MIT
#include "replay/script_runner.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "playfield/state_json.h"
#include "replay/script_words.h"
#include "replay/set_command.h"
#include "runtime/runtime.h"

// The runtime is taken from the host. The name lists are built once here from the window and never
// rebuilt.
ScriptRunner::ScriptRunner(ScriptHost& host, KrellixVorn& window, std::ostream& out)
    : host_(host), runtime_(host.scriptRuntime()), window_(window), out_(out), names_(window) {}

bool ScriptRunner::ended() const {
    return runtime_.ended();
}

namespace {
// One line naming what failed and why, as far as standard error still takes it.
int Failed(std::ostream& err, const char* what, int error) {
    err << what;
    // An errno of 0 means no system reason is known, so only the description is written. The
    // status is always 1.
    if (error != 0) {
        err << ": " << std::strerror(error);
    }
    err << '\n';
    err.flush();
    return 1;
}

// The timers' names as a reader lists them: "tmrBall, tmrStart or tmrStrobe".
std::string NamesOf(const std::vector<Timer*>& timers) {
    std::string names;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        // The separator depends on position: none before the first name, " or " before the last,
        // ", " otherwise. One timer gives just its name; two give "a or b".
        names += i == 0 ? "" : i + 1 == timers.size() ? " or " : ", ";
        names += timers[i]->Name;
    }
    return names;
}
}  // namespace

int ScriptRunner::run(std::istream& in, std::ostream& err) {
    std::string line;
    long number = 0;
    for (;;) {
        // errno is cleared before each read so that a read failure reports only what that read
        // set.
        errno = 0;
        // ended() is checked before reading, so nothing after the line that ended the program is
        // read or counted.
        if (ended() || !std::getline(in, line)) {
            break;
        }
        ++number;
        // A trailing carriage return is dropped, so files with CRLF line ends run the same as LF
        // ones.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        errno = 0;
        const Error error = runLine(line);
        // Output from earlier lines is flushed before the message goes to err, so the two streams
        // stay in order on a shared terminal.
        if (error) {
            out_.flush();
        }
        // Output is checked after every line, so a failed write stops the run at once with status
        // 1, even on a good line.
        if (!out_) {
            return Failed(err, "cannot write standard output", errno);
        }
        if (error) {
            err << "line " << number << ": " << *error << '\n';
            err.flush();
            // 2 once the message is written, 1 if err itself failed.
            return err ? 2 : 1;
        }
    }
    // Only bad() counts as failure. Reaching the end of input sets eof and fail, which end the
    // loop normally.
    if (in.bad()) {
        return Failed(err, "cannot read standard input", errno);
    }
    // A final flush pushes out what is left, with errno cleared so any error reported belongs to
    // this flush.
    errno = 0;
    out_.flush();
    if (!out_) {
        return Failed(err, "cannot write standard output", errno);
    }
    return 0;
}

// --- The commands --------------------------------------------------------------------------------

// What a command takes after its name: the rest of the line as it stands, one word, or nothing.
enum class ScriptRunner::Takes { Rest, Word, Nothing };

// One row of the command table: its name, what follows it, and the member function that runs it.
struct ScriptRunner::Command {
    std::string_view name;
    Takes takes;
    Error (ScriptRunner::*run)(std::string_view argument);
};

// Linear lookup in a static table, so the returned pointer stays valid for the whole program. An
// unknown name gives nullptr.
const ScriptRunner::Command* ScriptRunner::command(std::string_view name) {
    static constexpr Command kCommands[] = {
        {"type", Takes::Rest, &ScriptRunner::runType},
        {"set", Takes::Rest, &ScriptRunner::runSet},
        {"state", Takes::Nothing, &ScriptRunner::runState},
        {"timer", Takes::Word, &ScriptRunner::runTimer},
        {"advance", Takes::Word, &ScriptRunner::runAdvance},
        {"keydown", Takes::Word, &ScriptRunner::runKeyDown},
        {"keypress", Takes::Word, &ScriptRunner::runKeyPress},
        {"click", Takes::Word, &ScriptRunner::runClick},
        {"menu", Takes::Word, &ScriptRunner::runMenu},
        {"answer", Takes::Word, &ScriptRunner::runAnswer},
        {"focuslost", Takes::Nothing, &ScriptRunner::runFocusLost},
    };
    for (const Command& c : kCommands) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<std::string> ScriptRunner::runLine(std::string_view line) {
    const std::string_view content = SkipBlanks(line);
    // Blank and comment lines are skipped before the UTF-8 check, so a comment line is accepted
    // whatever bytes it holds.
    if (content.empty() || content.front() == '#') {
        return std::nullopt;
    }
    if (!IsUtf8(line)) {
        return "the line is not valid UTF-8";
    }
    std::string_view rest = content;
    const std::string_view name = NextWord(rest);
    const Command* found = command(name);
    // Rest commands get everything after the name exactly as written, including the blank that
    // follows it.
    if (found != nullptr && found->takes == Takes::Rest) {
        return (this->*found->run)(rest);
    }

    // An unknown command is taken to want one word, so that its extra words are named first.
    const bool takesWord = found == nullptr || found->takes == Takes::Word;
    // Checks run in a fixed order: extra words, unknown name, then a missing or unwanted argument.
    // For example, "frob a b" reports the extra "b" and "state x" reports "takes nothing, found
    // x".
    const std::string_view argument = NextWord(rest);
    if (!OnlyBlanks(rest)) {
        return Quoted(name) + " takes " + (takesWord ? "one word" : "nothing") +
               ", found more: " + Quoted(SkipBlanks(rest));
    }
    if (found == nullptr) {
        return "unknown command " + Quoted(name);
    }
    if (!takesWord && !argument.empty()) {
        return Quoted(name) + " takes nothing, found " + Quoted(argument);
    }
    if (takesWord && argument.empty()) {
        return Quoted(name) + " needs one word after it";
    }
    return (this->*found->run)(argument);
}

Error ScriptRunner::runType(std::string_view rest) {
    // Exactly one blank after the command is dropped, so "type  hi" types " hi". The whole text is
    // refused if any character needs two UTF-16 units.
    const std::optional<std::u16string> text = Utf16Of(RestAfterOneBlank(rest));
    if (!text) {
        return "type: characters above U+FFFF cannot be typed";
    }
    runtime_.type(*text);
    return std::nullopt;
}

Error ScriptRunner::runState(std::string_view) {
    out_ << "state " << StateJson(names_, window_) << '\n';
    return std::nullopt;
}

Error ScriptRunner::runTimer(std::string_view name) {
    Timer* timer = names_.timer(name);
    if (timer == nullptr) {
        // The message lists every valid timer name, from the table order.
        return "unknown timer " + Quoted(name) + " (" + NamesOf(names_.timers) + ")";
    }
    runtime_.fire(*timer);
    return std::nullopt;
}

Error ScriptRunner::runAdvance(std::string_view ms) {
    // The clock stops at about 146 years, so that a due time one Interval on still fits.
    constexpr std::int64_t kClockLimit =
        std::numeric_limits<std::int64_t>::max() / TimerScheduler::kMillisecond / 2;
    // The upper bound shrinks as the clock runs: at ten milliseconds below the limit, only 0 to 10
    // is accepted, so the clock never passes kClockLimit.
    const std::int64_t now = runtime_.scheduler().now() / TimerScheduler::kMillisecond;
    std::int64_t n = 0;
    if (Error e = ParseWhole(ms, false, 0, kClockLimit - now, &n, "advance")) {
        return e;
    }
    host_.advance(n);
    return std::nullopt;
}

Error ScriptRunner::runKeyDown(std::string_view code) {
    std::int64_t n = 0;
    // Key codes are limited to 0 to 65535 before the cast to int.
    if (Error e = ParseWhole(code, false, 0, 65535, &n, "keydown")) {
        return e;
    }
    runtime_.keyDown(static_cast<int>(n));
    return std::nullopt;
}

Error ScriptRunner::runKeyPress(std::string_view code) {
    std::int64_t n = 0;
    if (Error e = ParseWhole(code, false, 0, 65535, &n, "keypress")) {
        return e;
    }
    runtime_.keyPress(static_cast<int>(n));
    return std::nullopt;
}

Error ScriptRunner::runClick(std::string_view control) {
    // Only the text box can be clicked; menu items go through the menu command.
    if (control != "txtCheats") {
        return "only txtCheats can be clicked, not " + Quoted(control);
    }
    runtime_.clickTextBox();
    return std::nullopt;
}

Error ScriptRunner::runMenu(std::string_view name) {
    // Any item in the menu tree can be named, parents included.
    MenuItem* item = names_.menu(name);
    if (item == nullptr) {
        return "unknown menu item " + Quoted(name);
    }
    runtime_.click(*item);
    return std::nullopt;
}

Error ScriptRunner::runAnswer(std::string_view button) {
    std::int64_t n = 0;
    if (Error e = ParseWhole(button, false, 0, 65535, &n, "answer")) {
        return e;
    }
    // The range check runs first, so a non-number gets the parse message; after it, only the two
    // message-box replies are accepted.
    if (n != vbYes && n != vbNo) {
        return "answer must be 6 (Yes) or 7 (No), not " + Quoted(button);
    }
    // The reply goes to the host rather than the runtime.
    host_.queueAnswer(static_cast<int>(n));
    return std::nullopt;
}

Error ScriptRunner::runFocusLost(std::string_view) {
    runtime_.focusLost();
    return std::nullopt;
}

Error ScriptRunner::runSet(std::string_view rest) {
    // The whole rest of the line goes to SetTarget, which reports its own errors.
    return SetTarget(names_, window_, rest);
}
