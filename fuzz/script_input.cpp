// SPDX-License-Identifier: MIT
#include "script_input.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "playfield/state_json.h"
#include "replay/script_driver.h"

namespace {

// Ten seconds of game: about two hundred ball ticks at the default pace, and at most thirty
// thousand timer events even with every Interval written down to 1.
constexpr std::int64_t kAdvanceBudgetMs = 10'000;

// The milliseconds of an `advance` line in its well-formed shape, or nothing for any other line
// (the driver itself judges those). Numbers too long to read count as more than any budget.
std::optional<std::int64_t> AdvanceMilliseconds(std::string_view line) {
    const auto skipBlanks = [&line] {
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    };
    skipBlanks();
    constexpr std::string_view kCommand = "advance";
    if (!line.starts_with(kCommand)) {
        return std::nullopt;
    }
    line.remove_prefix(kCommand.size());
    if (line.empty() || line.front() != ' ') {
        return std::nullopt;
    }
    skipBlanks();
    std::int64_t ms = 0;
    std::size_t digits = 0;
    for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
        if (ms > kAdvanceBudgetMs) {
            continue;  // already past every budget; the driver checks the real range
        }
        ms = ms * 10 + (line[digits] - '0');
    }
    return digits == 0 ? std::nullopt : std::optional<std::int64_t>(ms);
}

std::optional<std::string> CheckOutput(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line != "beep" && line != "end" && !line.starts_with("msgbox {") &&
            !line.starts_with("state {")) {
            return "the driver printed an unknown line: " + line.substr(0, 80);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RunScriptInput(std::string_view input) {
    std::ostringstream out;
    ScriptDriver driver(out);
    const WindowNames names(driver.window());
    std::int64_t budget = kAdvanceBudgetMs;
    long number = 0;
    while (!input.empty() && !driver.ended()) {
        const std::size_t feed = input.find('\n');
        std::string_view line = input.substr(0, feed);
        input.remove_prefix(feed == std::string_view::npos ? input.size() : feed + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (const std::optional<std::int64_t> ms = AdvanceMilliseconds(line)) {
            if (*ms > budget) {
                break;
            }
            budget -= *ms;
        }
        const std::string before = StateJson(names, driver.window());
        if (const std::optional<std::string> error = driver.runLine(line)) {
            const std::string where = "line " + std::to_string(number) + ": ";
            if (error->empty() || error->find('\n') != std::string::npos) {
                return where + "the error is not one line: " + *error;
            }
            // Two quotes of 80 characters, each at most ten bytes as an escape, and the words.
            if (error->size() > 2000) {
                return where + "the error is too long: " + error->substr(0, 200);
            }
            if (std::any_of(error->begin(), error->end(), [](char c) {
                    const auto b = static_cast<unsigned char>(c);
                    return b < 0x20 || b == 0x7F;
                })) {
                return where + "the error writes a control character raw";
            }
            if (!out.str().empty()) {
                return where + "a bad line printed something: " + out.str().substr(0, 80);
            }
            if (StateJson(names, driver.window()) != before) {
                return where + "a bad line changed the game: " + *error;
            }
            break;
        }
        if (std::optional<std::string> fault = CheckOutput(out.str())) {
            return "line " + std::to_string(number) + ": " + *fault;
        }
        out.str({});
    }
    return std::nullopt;
}
