// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/subprocess.h"

// krellix-vorn-script as its users run it: a script on standard input, the replay on standard
// output, and an exit status.

namespace {

ProcessResult RunScript(std::string_view script) {
    return RunProcess(KRELLIX_SCRIPT, script);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in the object `name` of a state line, as written: `true`, `144`, `"text"`.
std::string Member(const std::string& state, const std::string& name, const std::string& key) {
    const auto object = state.find("\"" + name + "\":{");
    if (object == std::string::npos) {
        return "<no " + name + ">";
    }
    const auto at = state.find("\"" + key + "\":", object);
    if (at == std::string::npos) {
        return "<no " + key + ">";
    }
    const auto start = at + key.size() + 3;
    auto end = start;
    if (state[start] == '"') {
        for (++end; state[end] != '"'; ++end) {
            end += state[end] == '\\' ? 1 : 0;
        }
        ++end;
    } else {
        end = state.find_first_of(",}", start);
    }
    return state.substr(start, end - start);
}

// The value of one member in every state line the script printed.
std::vector<std::string> Watch(const std::string& script, const std::string& name,
                               const std::string& key) {
    const ProcessResult r = RunScript(script);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> values;
    for (const std::string& line : Lines(r.out)) {
        if (line.rfind("state ", 0) == 0) {
            values.push_back(Member(line, name, key));
        }
    }
    return values;
}

// --- Golden replays: tests/data/driver/NAME.in gives exactly NAME.out -----------------------

std::vector<std::string> GoldenNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KRELLIX_TEST_DATA "/driver")) {
        if (entry.path().extension() == ".in") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ReplaysExactly) {
    const std::filesystem::path base = std::filesystem::path(KRELLIX_TEST_DATA) / "driver";
    const ProcessResult r = RunScript(ReadFile(base / (GetParam() + ".in")));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ReadFile(base / (GetParam() + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Driver, Golden, testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return info.param; });

// --- The virtual clock ----------------------------------------------------------------------

struct Watched {
    const char* name;
    std::string script;
    std::string object, key;
    std::vector<std::string> values;  // in each state line, in order
};

void PrintTo(const Watched& c, std::ostream* os) {
    *os << c.name;
}

class Clock : public testing::TestWithParam<Watched> {};

TEST_P(Clock, EventsFallDueByTheRules) {
    const Watched& c = GetParam();
    EXPECT_EQ(Watch(c.script, c.object, c.key), c.values);
}

// The prompt blinks on tmrStart (250 ms), the ball moves 5 pixels right per tick of tmrBall.
const Watched kClockCases[] = {
    {"TheStartTimerIsFirstDueAtItsInterval",
     "advance 249\nstate\nadvance 1\nstate\nadvance 249\nstate\nadvance 1\nstate\n",
     "lblStart",
     "visible",
     {"true", "false", "false", "true"}},
    {"WritingEnabledRestartsTheCount",
     "advance 100\nset tmrStart.Enabled true\nadvance 249\nstate\nadvance 1\nstate\n",
     "lblStart",
     "visible",
     {"true", "false"}},
    {"WritingIntervalCountsFromNow",
     "advance 100\nset tmrStart.Interval 30\nadvance 29\nstate\nadvance 1\nstate\nadvance 30\n"
     "state\n",
     "lblStart",
     "visible",
     {"true", "false", "true"}},
    {"WritingIntervalLeavesAStoppedTimerStopped",
     "set tmrStart.Enabled false\nset tmrStart.Interval 10\nadvance 1000\nstate\n",
     "lblStart",
     "visible",
     {"true"}},
    {"IntervalZeroIsNeverDueAndItsTimerCommandDoesNothing",
     "set tmrStart.Interval 0\nadvance 10000\ntimer tmrStart\nstate\nset tmrStart.Interval 250\n"
     "advance 249\nstate\nadvance 1\nstate\n",
     "lblStart",
     "visible",
     {"true", "true", "false"}},
    {"TheTimerCommandLeavesDueTimesAlone",
     "advance 100\ntimer tmrStart\nstate\nadvance 150\nstate\n",
     "lblStart",
     "visible",
     {"false", "true"}},
    {"TheTimerCommandRunsOnlyARunningTimer",
     "timer tmrBall\nstate\nset tmrBall.Interval 0\nset tmrBall.Enabled true\ntimer tmrBall\n"
     "state\nset tmrBall.Interval 45\ntimer tmrBall\nstate\n",
     "shpBall",
     "left",
     {"144", "144", "149"}},
    {"AKeyHandlersWriteCountsFromTheKey",
     "advance 100\nkeydown 38\nadvance 44\nstate\nadvance 1\nstate\nadvance 45\nstate\n",
     "shpBall",
     "left",
     {"144", "149", "154"}},
    // The tick at 45 clears the level (every block hidden), which stops the ball and starts the
    // blink again from 45: toggles at 295, 545, 795, 1045.
    {"ATimerHandlersWriteCountsFromItsOwnEvent",
     "set shpBlock1.Visible false\nset shpBlock2.Visible false\nset shpBlock3.Visible false\n"
     "set shpBlock4.Visible false\nset shpBlock5.Visible false\nset shpBlock6.Visible false\n"
     "set shpBlock7.Visible false\nset shpBlock8.Visible false\nset shpBlock9.Visible false\n"
     "set shpBlock10.Visible false\nset shpBlock11.Visible false\n"
     "set shpBlock12.Visible false\nset shpBlock13.Visible false\n"
     "keydown 38\nadvance 1044\nstate\nadvance 1\nstate\n",
     "lblStart",
     "visible",
     {"false", "true"}},
};

INSTANTIATE_TEST_SUITE_P(Driver, Clock, testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Typing, the cheat box, and the state's forms -------------------------------------------

class Typing : public testing::TestWithParam<Watched> {};

TEST_P(Typing, ReachesTheBoxOnlyWhenItIsShownAndFocused) {
    const Watched& c = GetParam();
    EXPECT_EQ(Watch(c.script + "state\n", c.object, c.key), c.values);
}

const std::string kShow = "menu mnuSettingsCheats\n";

const Watched kTypingCases[] = {
    {"HiddenBoxKeepsItsText", "type ab\n", "txtCheats", "text", {"\"Enter Cheat\""}},
    {"HiddenBoxStillStartsTheGame", "type ab\n", "tmrBall", "enabled", {"true"}},
    {"UnfocusedBoxKeepsItsText", kShow + "type ab\n", "txtCheats", "text", {"\"Enter Cheat\""}},
    {"UnfocusedBoxStillResumesTheGame", kShow + "type ab\n", "tmrBall", "enabled", {"true"}},
    {"FocusedBoxTakesEachCharacter",
     kShow + "click txtCheats\ntype ab\n",
     "txtCheats",
     "text",
     {"\"ab\""}},
    {"TextIsTakenExactlyAsItStands",
     kShow + "click txtCheats\ntype  a b \n",
     "txtCheats",
     "text",
     {"\" a b \""}},
    {"TextBeyondAsciiIsTyped",
     kShow + "click txtCheats\ntype \xC3\xA9\xE2\x82\xAC\n",
     "txtCheats",
     "text",
     {"\"\xC3\xA9\xE2\x82\xAC\""}},
    {"HidingTheBoxTakesItsFocus",
     kShow + "click txtCheats\n" + kShow + kShow + "type ab\n",
     "txtCheats",
     "text",
     {"\"\""}},
    {"ClickOnAHiddenBoxDoesNothing",
     "click txtCheats\n" + kShow + "type ab\n",
     "txtCheats",
     "text",
     {"\"Enter Cheat\""}},
    // '%' is character 37, the Left arrow's key code; typed, it is key code 0 and moves nothing.
    {"ACharacterIsNotTakenForAnArrowKey", "keydown 38\ntype %\n", "shpBlocker", "left", {"192"}},
};

INSTANTIATE_TEST_SUITE_P(Driver, Typing, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriverState, WritesNumbersColoursAndStringsInTheirOwnForms) {
    const ProcessResult r = RunScript(
        "set shpBall.Left 12.5\nset shpBall.Top -3\nset shpBall.Width 0.1\n"
        "set shpBall.Height 0.0000001\nset shpBall.FillColor 0xabc\n"
        "set shpBlocker.Left 100000000000000000000\nset shpBlocker.Top 16777217\n"
        "set shpBlocker.Width 123456789\n"
        "set lblStart.Caption q\"b\\t\tc\x01\x10\x08\x0c\rx\xC3\xA9 \n"
        "set lblStart.ForeColor 0xFFffFFff\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"shpBall\":{\"left\":12.5,\"top\":-3,\"width\":0.1,\"height\":0.0000001,"
                         "\"visible\":true,\"fillColor\":\"0x00000ABC\",\"fillStyle\":\"solid\"}"),
              std::string::npos)
        << r.out;
    // Single precision holds 16777216 for 16777217 and 123456792 for 123456789; the shortest
    // decimals that read back as those are written out in full.
    EXPECT_NE(r.out.find("\"shpBlocker\":{\"left\":100000000000000000000,\"top\":16777216,"
                         "\"width\":123456790,"),
              std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("\"lblStart\":{\"caption\":\"q\\\"b\\\\t\\tc\\u0001\\u0010\\b\\f\\rx\xC3\xA9 "
                   "\",\"visible\":true,\"foreColor\":\"0xFFFFFFFF\","),
        std::string::npos)
        << r.out;
}

TEST(DriverInput, TakesCarriageReturnLineFeedEndings) {
    const ProcessResult r = RunScript("set lblScore2.Caption 12\r\n\r\n# note\r\nstate\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Member(r.out, "lblScore2", "caption"), "\"12\"");
}

TEST(DriverInput, StopsReadingAtTheEndOfTheProgram) {
    const ProcessResult r = RunScript("menu mnuFileExit\nnot a command\nstate\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "end\n");
    EXPECT_EQ(r.err, "");
}

// --- Bad input --------------------------------------------------------------------------------

struct BadLine {
    const char* name;
    std::string line;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public testing::TestWithParam<BadLine> {};

// Behind a comment and a blank line, the bad line is line 3; the state after it never runs.
TEST_P(Refused, WithOneLineNamingItAndStatusTwo) {
    const ProcessResult r = RunScript("# a comment\n   \n" + GetParam().line + "\nstate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("line 3: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
}

const BadLine kBadLines[] = {
    {"UnknownCommand", "jump 3"},
    {"CommandsAreCaseSensitive", "State"},
    {"BlankIsOnlyTheSpace", "advance\t10"},
    {"UnknownTimer", "timer tmrball"},
    {"MissingArgument", "timer"},
    {"UnknownMenuItem", "menu mnuFileQuit"},
    {"UnknownShape", "set shpBlock14.Left 1"},
    {"UnknownShapeProperty", "set shpBall.Colour 0xFF"},
    {"LabelTheGameNeverWrites", "set lblTitle.Caption Krellix"},
    {"UnknownLabelProperty", "set lblStart.Font Arial"},
    {"UnknownTimerProperty", "set tmrBall.Period 10"},
    {"UnknownMenuProperty", "set mnuFileExit.Visible false"},
    {"UnknownField", "set blnBallUp true"},
    {"UnknownLatch", "set BlockerEdges.MiddleIn true"},
    {"PictureHasOnlyVisible", "set imgGreen.Left 3"},
    {"SetWithoutValue", "set shpBall.Left"},
    {"SetAlone", "set"},
    {"KeyCodeAbove16Bits", "keydown 65536"},
    {"NegativeCharacter", "keypress -1"},
    {"KeyCodeNotWhole", "keydown 3.0"},
    {"NegativeAdvance", "advance -5"},
    {"FractionalAdvance", "advance 1.5"},
    {"AdvancePastTheClocksRange", "advance 99999999999999999999"},
    {"IntervalAbove16Bits", "set tmrBall.Interval 70000"},
    {"NegativeInterval", "set tmrBall.Interval -1"},
    {"HighScoreAbove32Bits", "set lngHighScore 2147483648"},
    {"HighScoreBelow32Bits", "set lngHighScore -2147483649"},
    {"ReplyAbove16Bits", "set intReply 40000"},
    {"ReplyBelow16Bits", "set intReply -32769"},
    {"DecimalWithExponent", "set shpBall.Left 1e5"},
    {"DecimalWithPlus", "set shpBall.Left +3"},
    {"DecimalEndingInPoint", "set shpBall.Top 3."},
    {"DecimalStartingWithPoint", "set shpBall.Width .5"},
    {"DecimalWithTwoPoints", "set shpBall.Height 1.2.3"},
    {"DecimalWithTwoMinuses", "set shpBall.Left --3"},
    {"MinusAlone", "set shpBall.Left -"},
    {"HexIsNoDecimal", "set shpBall.Left 0x10"},
    {"DecimalBeyondSinglePrecision", "set shpBall.Left 1" + std::string(40, '0')},
    {"ColourWithout0x", "set shpBall.FillColor FF00FF"},
    {"ColourWithNineDigits", "set shpBall.FillColor 0x123456789"},
    {"ColourWithoutDigits", "set lblStart.BackColor 0x"},
    {"ColourWithNonHexDigit", "set lblStart.ForeColor 0xGG"},
    {"BooleanOtherThanTrueOrFalse", "set shpBall.Visible yes"},
    {"BooleansAreLowerCase", "set tmrBall.Enabled True"},
    {"BooleanAsNumber", "set BlockerEdges.TopIn 1"},
    {"UnknownFillStyle", "set shpBall.FillStyle dotted"},
    {"AnswerOtherThanYesOrNo", "answer 5"},
    {"AnswerOk", "answer 1"},
    {"ClickOnALabel", "click lblStart"},
    {"ClickWithoutControl", "click"},
    {"InvalidUtf8", "type \xFF\xFE"},
    {"TruncatedUtf8", "set lblStart.Caption caf\xC3"},
    {"OverlongUtf8", "set txtCheats.Text \xC0\xAF"},
    {"EncodedSurrogate", "type \xED\xA0\x80"},
    {"CharacterAboveU+FFFF", "type smile \xF0\x9F\x98\x80"},
    {"StateWithAWord", "state now"},
    {"AdvanceWithTwoNumbers", "advance 10 20"},
    {"TimerWithTwoNames", "timer tmrBall tmrStart"},
    {"MenuWithAWordMore", "menu mnuHelpAbout now"},
    {"ClickWithAWordMore", "click txtCheats twice"},
    {"KeyDownWithTwoCodes", "keydown 37 38"},
    {"AnswerWithTwoReplies", "answer 6 7"},
    {"SetWithTwoValues", "set shpBall.Left 1 2"},
};

INSTANTIATE_TEST_SUITE_P(Driver, Refused, testing::ValuesIn(kBadLines), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '+', '_');
    return name;
});

// A run that goes wrong half-way keeps what the lines before printed, and runs nothing after.
TEST(DriverInput, StopsAtTheFirstBadLineKeepingEarlierOutput) {
    const ProcessResult r =
        RunScript("menu mnuFileHighScoreLeisure\nadvance x\nmenu mnuHelpAbout\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "msgbox {\"title\":null,\"prompt\":\"0\",\"buttons\":\"ok\",\"reply\":1}\n");
    EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
}

// The error line names the bad word; bytes that would act on a terminal are not written raw.
TEST(DriverInput, QuotesBadWordsWithoutControlCharacters) {
    const ProcessResult r = RunScript("jump\x1B[2J\rnow\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// The virtual clock has a limit; an advance beyond it is refused rather than wrapping round.
TEST(DriverInput, RefusesToRunTheClockPastItsRange) {
    const std::string year = "31536000000\n";  // in milliseconds
    std::string script = "set tmrStart.Enabled false\n";
    for (int i = 0; i < 400; ++i) {
        script += "advance " + year;
    }
    const ProcessResult r = RunScript(script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(DriverInput, TakesNoArguments) {
    const ProcessResult r = RunProcess(KRELLIX_SCRIPT, "state\n", {"--help"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
