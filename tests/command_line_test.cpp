// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "identity.h"
#include "support/subprocess.h"

// The game's command line, run as a shell user would, with no display anywhere in sight.

namespace {

// Variables naming a display or toolkit platform, handed to every run of the game so that it finds
// no display.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Runs the built game at KRELLIX_GAME with the given arguments; the 30 s default only bounds a
// hang, while the window tests pass 2 s and expect to reach it.
ProcessResult RunGame(const std::vector<std::string>& args,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return RunProcess(KRELLIX_GAME, "", args, kNoDisplay, timeout);
}

struct Answer {
    const char* name;
    std::vector<std::string> args;
    const char* firstLine;
};

// Lets gtest show a failing case by its name rather than its bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.name;
}

class Answers : public testing::TestWithParam<Answer> {};

// --help and --version answer on standard output and succeed, as GNU programs do.
TEST_P(Answers, OnStandardOutputWithoutADisplay) {
    const ProcessResult r = RunGame(GetParam().args);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(r.out.empty());
    // Only the first line is compared, so the rest of the help or version text may change.
    EXPECT_EQ(Lines(r.out).front(), GetParam().firstLine);
}

// Built once at start-up, so the c_str() pointers stored in the Answer cases below stay valid for
// the whole run.
const std::string kVersionLine = std::string(identity::kName) + " " + identity::kVersion;

// The last lambda makes each case's name the test's name; the last two cases show that a toolkit
// option with its value, spaced or joined by =, is stepped over before --version is seen.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Answers,
    testing::Values(Answer{"Help", {"--help"}, "Usage: krellix-vorn [OPTION]..."},
                    Answer{"ShortHelp", {"-h"}, "Usage: krellix-vorn [OPTION]..."},
                    Answer{"Version", {"--version"}, kVersionLine.c_str()},
                    Answer{"ShortVersion", {"-v"}, kVersionLine.c_str()},
                    Answer{"VersionAfterAToolkitOption",
                           {"-style", "Fusion", "--version"},
                           kVersionLine.c_str()},
                    Answer{"VersionAfterAToolkitOptionJoinedToItsValue",
                           {"-style=Fusion", "--version"},
                           kVersionLine.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the game's own options must appear somewhere in the help, found as a plain substring.
TEST(CommandLine, HelpNamesEveryOptionOfOurOwn) {
    const std::string out = RunGame({"--help"}).out;
    for (const char* option : {"-h, --help", "-v, --version", "--scale FACTOR", "--fullscreen",
                               "--record FILE", "--force", "--replay FILE", "-platform"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* names;  // what the one line must quote
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class Refusals : public testing::TestWithParam<Refusal> {};

// One line of the game's own on standard error, nothing on standard output, status 2, and no
// attempt at a window.
TEST_P(Refusals, InOneLineWithStatus2) {
    const ProcessResult r = RunGame(GetParam().args);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    // rfind at position 0 checks that the line begins with the program's name.
    EXPECT_EQ(r.err.rfind("krellix-vorn: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().names), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("display"), std::string::npos) << r.err;
    // No raw escape byte may reach the terminal, and 300 bytes bounds the line even for a
    // 100,000-letter option.
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u) << r.err;
}

// A 100,000-letter option; the refusal quotes only its first 80 letters, then "...".
const std::string kLongOption = "--" + std::string(100'000, 'a');
const std::string kLongOptionQuoted = "'" + std::string(80, 'a') + "'...";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Refusals,
    testing::Values(
        Refusal{"UnknownLongOption", {"--frobnicate"}, "'frobnicate'"},
        Refusal{"UnknownShortOption", {"-x"}, "'x'"},
        Refusal{"UnknownOptionBesideHelp", {"--help", "--frobnicate"}, "'frobnicate'"},
        Refusal{"AnArgument", {"level9"}, "'level9'"},
        Refusal{"AToolkitOptionWithoutItsValue", {"-platform"}, "'-platform'"},
        Refusal{"AToolkitValueTheToolkitWouldNotRead",
                {"-platform=offscreen"},
                "'-platform=offscreen'"},
        Refusal{"AValueForHelp", {"--help=all"}, "'--help'"},
        Refusal{"AToolkitValueJoinedAfterTwoDashes", {"--platform=xcb"}, "'--platform=xcb'"},
        Refusal{
            "ControlsAreEscaped", {"--\x1B]0;PWNED\a\x1B[31m"}, "'\\x1B]0;PWNED\\x07\\x1B[31m'"},
        Refusal{"BidiMarksAreEscaped", {"level\u202E9"}, "unexpected argument 'level\\u{202E}9'"},
        Refusal{"ALongOptionIsCut", {kLongOption}, kLongOptionQuoted.c_str()},
        Refusal{"AScaleThatIsNoNumber", {"--scale", "big"}, "--scale takes a number from 1 to 10"},
        Refusal{"AScaleBelowTheFormsOwnSize", {"--scale", "0.5"}, "not '0.5'"},
        Refusal{"AScaleNoScreenHolds", {"--scale=11"}, "not '11'"},
        Refusal{"AScaleOfNaN", {"--scale", "nan"}, "not 'nan'"},
        Refusal{"AScaleWithASuffix", {"--scale", "2x"}, "not '2x'"},
        Refusal{"AScaleWithoutItsValue", {"--scale"}, "'--scale'"},
        Refusal{"AValueForFullScreen", {"--fullscreen=yes"}, "'--fullscreen'"},
        Refusal{"ARecordWithoutItsFile", {"--record"}, "'--record'"},
        Refusal{"ARecordWithAnEmptyName", {"--record="}, "--record needs a file name"},
        Refusal{"ForceWithoutARecord", {"--force"}, "--force goes with --record"},
        Refusal{"RecordingAReplay",
                {"--record", "a.rec", "--replay", "b.rec"},
                "--record and --replay cannot go together"}),
    [](const auto& info) { return std::string(info.param.name); });

// Help or a version that cannot be written is a failure, told in one line on standard error.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        for (const char* redirect : {">/dev/full", ">&-"}) {
            // sh runs each answer with standard output sent to /dev/full, where every write fails,
            // or closed by >&-; exec makes the game's status the shell's, and "$0" "$1" take the
            // game and option from the arguments after the script.
            const ProcessResult r = RunProcess(
                "/bin/sh", "",
                {"-c", std::string("exec \"$0\" \"$1\" ") + redirect, KRELLIX_GAME, option},
                kNoDisplay);
            // Status 1, not 2: the arguments were fine and only the write failed.
            EXPECT_EQ(r.status, 1) << option << redirect;
            EXPECT_EQ(Lines(r.err).size(), 1u) << option << redirect << ": " << r.err;
            EXPECT_EQ(r.err.rfind("krellix-vorn: cannot write standard output", 0), 0u) << r.err;
        }
    }
}

// The toolkit's own options reach it: the window opens on the platform that -platform names,
// and a platform that is not there is the toolkit's failure, told in the game's line.
TEST(CommandLine, ToolkitOptionsStillWork) {
    // Reaching the 2 s timeout means the window opened on the offscreen platform and the game kept
    // running; an early exit fails the test.
    const ProcessResult playing =
        RunGame({"-platform", "offscreen", "-style", "Fusion"}, std::chrono::seconds(2));
    EXPECT_TRUE(playing.timedOut) << "exit " << playing.status << ": " << playing.err;

    const ProcessResult nowhere = RunGame({"-platform", "nowhere"});
    // A platform the toolkit cannot find ends the game with status 1 and one line of the game's
    // own.
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(std::count(nowhere.err.begin(), nowhere.err.end(), '\n'), 1) << nowhere.err;
    EXPECT_NE(nowhere.err.find("krellix-vorn: no display"), std::string::npos) << nowhere.err;

    // The game's own options are left to it, and the window opens.
    for (const std::vector<std::string>& own :
         {std::vector<std::string>{"-platform", "offscreen", "--scale", "1.5", "--fullscreen"},
          std::vector<std::string>{"--scale=2", "-platform", "offscreen"}}) {
        const ProcessResult scaled = RunGame(own, std::chrono::seconds(2));
        EXPECT_TRUE(scaled.timedOut) << "exit " << scaled.status << ": " << scaled.err;
    }

    // An X11 option on a platform that does not read it is left over, and refused.
    const ProcessResult leftOver = RunGame({"-platform", "offscreen", "-display", ":0"});
    // -display is left in the arguments by the offscreen platform, so the game refuses it with
    // status 2, as it does any stray argument.
    EXPECT_EQ(leftOver.status, 2);
    EXPECT_NE(leftOver.err.find("krellix-vorn: the toolkit did not take '-display'"),
              std::string::npos)
        << leftOver.err;
}

}  // namespace
