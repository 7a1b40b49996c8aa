// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/subprocess.h"

// krellix-vorn-script as its users run it: a script on standard input, the replay on standard
// output, and an exit status.

namespace {

// Runs the driver binary with `script` as its standard input; the result holds the exit status and
// everything written to standard output and standard error.
ProcessResult RunScript(std::string_view script) {
    return RunProcess(KRELLIX_SCRIPT, script);
}

// Reads the whole file in binary so CR and LF bytes come back unchanged; a file that cannot be
// opened yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in the object `name` of a state line, as written: `true`, `144`, `"text"`.
std::string Member(const std::string& state, const std::string& name, const std::string& key) {
    // Finds the object by its `"name":{` opening, then the first `"key":` after it. A missing
    // object or key comes back as a `<no ...>` marker, so an expectation fails with a readable
    // message.
    const auto object = state.find("\"" + name + "\":{");
    if (object == std::string::npos) {
        return "<no " + name + ">";
    }
    const auto at = state.find("\"" + key + "\":", object);
    if (at == std::string::npos) {
        return "<no " + key + ">";
    }
    // Skips the key, its two quotes and the colon: for `"left":` at `at`, start is at + 4 + 3.
    const auto start = at + key.size() + 3;
    auto end = start;
    // A string value runs to the next unescaped quote; a backslash makes the scan skip the
    // character after it, so `"q\"b"` ends at its last quote. The quotes are kept in the result,
    // which is why expectations read `"\"ab\""`.
    if (state[start] == '"') {
        for (++end; state[end] != '"'; ++end) {
            end += state[end] == '\\' ? 1 : 0;
        }
        ++end;
    } else {
        // Any other value ends at the next comma or closing brace: `"left":144,` gives 144.
        end = state.find_first_of(",}", start);
    }
    return state.substr(start, end - start);
}

// The value of one member in every state line the script printed.
std::vector<std::string> Watch(const std::string& script, const std::string& name,
                               const std::string& key) {
    // The script must succeed; each output line that starts with `state ` adds one value, so the
    // vector has one entry per state command, in order.
    const ProcessResult r = RunScript(script);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> values;
    for (const std::string& line : Lines(r.out)) {
        // rfind with position 0 can match only at the very start, so this tests for the prefix.
        if (line.rfind("state ", 0) == 0) {
            values.push_back(Member(line, name, key));
        }
    }
    return values;
}

// --- Golden replays: tests/data/driver/NAME.in gives exactly NAME.out -----------------------

std::vector<std::string> GoldenNames() {
    // Every `.in` file in the driver data directory is one case, named by its stem; sorting fixes
    // the order whatever the directory listing gives.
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

// The replay must match the `.out` file byte for byte, exit with status 0 and write nothing to
// standard error.
TEST_P(Golden, ReplaysExactly) {
    const std::filesystem::path base = std::filesystem::path(KRELLIX_TEST_DATA) / "driver";
    const ProcessResult r = RunScript(ReadFile(base / (GetParam() + ".in")));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ReadFile(base / (GetParam() + ".out")));
}

// The stem becomes the test's name, so a data file's stem must be a name gtest accepts.
INSTANTIATE_TEST_SUITE_P(Driver, Golden, testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return info.param; });

// --- The virtual clock ----------------------------------------------------------------------

struct Watched {
    // The case name, shown by PrintTo and used as the test's name.
    const char* name;
    // The script the driver runs.
    std::string script;
    // The state object and member whose value is read from each state line.
    std::string object, key;
    std::vector<std::string> values;  // in each state line, in order
};

// Lets gtest show the case's name in messages instead of dumping the struct's bytes.
void PrintTo(const Watched& c, std::ostream* os) {
    *os << c.name;
}

class Clock : public testing::TestWithParam<Watched> {};

// Each case reads one member from every state line. With the start timer at 250 ms, lblStart is
// visible up to 249 ms, hidden at 250 and shown again at 500. Writing Enabled at 100 ms moves the
// next toggle to 350, and writing Interval 30 at 100 ms moves it to 130. An interval of 0 is never
// due, even through the timer command.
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

// The case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Driver, Clock, testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Typing, the cheat box, and the state's forms -------------------------------------------

class Typing : public testing::TestWithParam<Watched> {};

// A final state is appended, so every case reads exactly one value, taken after its script has
// run.
TEST_P(Typing, ReachesTheBoxOnlyWhenItIsShownAndFocused) {
    const Watched& c = GetParam();
    EXPECT_EQ(Watch(c.script + "state\n", c.object, c.key), c.values);
}

// The cheats menu item shows the box when hidden and hides it when shown; a script that uses it
// twice ends with the box shown again.
const std::string kShow = "menu mnuSettingsCheats\n";

// Typing reaches txtCheats only once it is shown and clicked, and then the click clears the box:
// after click, hide and show the text is "", and typing no longer reaches it. Keys the box does
// not take still go to the game, as the cases on tmrBall show.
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

// The case's name becomes the test's name.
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
    // The whole script must run for the state line to exist; on failure the driver's message is
    // shown.
    ASSERT_EQ(r.status, 0) << r.err;
    // 0xabc is padded to 0x00000ABC, and 0.0000001 is written in full, with no exponent.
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
    // The caption's trailing space is kept, and the é bytes appear raw after the escaped CR.
    EXPECT_NE(
        r.out.find("\"lblStart\":{\"caption\":\"q\\\"b\\\\t\\tc\\u0001\\u0010\\b\\f\\rx\xC3\xA9 "
                   "\",\"visible\":true,\"foreColor\":\"0xFFFFFFFF\","),
        std::string::npos)
        << r.out;
}

// CR LF endings are accepted, and the blank line and the `#` comment line are skipped, so the
// caption is "12" with no CR.
TEST(DriverInput, TakesCarriageReturnLineFeedEndings) {
    const ProcessResult r = RunScript("set lblScore2.Caption 12\r\n\r\n# note\r\nstate\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Member(r.out, "lblScore2", "caption"), "\"12\"");
}

// Exiting through the menu writes `end` and stops reading, so the invalid line and the state after
// it never run and the status stays 0.
TEST(DriverInput, StopsReadingAtTheEndOfTheProgram) {
    const ProcessResult r = RunScript("menu mnuFileExit\nnot a command\nstate\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "end\n");
    EXPECT_EQ(r.err, "");
}

// --- Bad input --------------------------------------------------------------------------------

struct BadLine {
    // The case name, used for PrintTo and as the test's name.
    const char* name;
    // The single line the driver must refuse.
    std::string line;
};

// Lets gtest show the case's name instead of the struct's bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public testing::TestWithParam<BadLine> {};

// Behind a comment and a blank line, the bad line is line 3; the state after it never runs.
TEST_P(Refused, WithOneLineNamingItAndStatusTwo) {
    // On a refused line the driver exits with status 2, writes nothing to standard output, and
    // writes one error line that starts with the line's number.
    const ProcessResult r = RunScript("# a comment\n   \n" + GetParam().line + "\nstate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("line 3: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
}

// Each line breaks one parsing rule. Commands and booleans are case-sensitive, words are split on
// spaces only, and counts take whole decimals in range: key codes up to 16 bits, intervals 0 to
// 65535, the 16- and 32-bit fields within their signed ranges. Decimals take an optional leading
// minus, digits and at most one inner point. Colours take 0x and one to eight hex digits, text
// must be valid UTF-8 within the 16-bit range, and no command takes an extra word.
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

// gtest test names allow only letters, digits and underscores, so the `+` in CharacterAboveU+FFFF
// becomes `_`.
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
    // A message box is printed as one line, with its title, prompt, buttons and the reply it was
    // given.
    EXPECT_EQ(r.out, "msgbox {\"title\":null,\"prompt\":\"0\",\"buttons\":\"ok\",\"reply\":1}\n");
    EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << r.err;
}

// --- What the error line quotes ---------------------------------------------------------------

struct QuoteCase {
    // The case name, used for PrintTo and as the test's name.
    const char* name;
    // The script's only line, run without a trailing state.
    std::string line;
    std::string error;  // the whole of standard error
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.name;
}

class Quote : public testing::TestWithParam<QuoteCase> {};

// Nothing that could act on a terminal or hide part of the line is written raw, and a long word
// is cut after 80 characters, so the line stays short, one line, and says what it saw.
TEST_P(Quote, ShowsTheWordShortAndEveryHiddenCharacterAsAnEscape) {
    const ProcessResult r = RunScript(GetParam().line + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, GetParam().error);
}

// The longest word quoted whole; anything longer is cut to this many characters and followed by
// `...`.
const std::string kEighty(80, 'w');
// A bad word far longer than any line should quote.
const std::string kTenMegabytes(10'000'000, 'w');  // NOLINT(bugprone-string-constructor)
// Concatenates `n` copies of `s`; an `n` of zero or less gives an empty string.
std::string Repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

const QuoteCase kQuoteCases[] = {
    {"PlainWordAsItIs", "menu mnuFileQuit", "line 1: unknown menu item 'mnuFileQuit'\n"},
    {"UnknownTimerListsTheTimers", "timer tmrball",
     "line 1: unknown timer 'tmrball' (tmrBall, tmrStart or tmrStrobe)\n"},
    {"VisibleTextBeyondAscii", "menu caf\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD",
     "line 1: unknown menu item 'caf\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD'\n"},
    {"EscapeAndCarriageReturn", "jump\x1B[2J\rnow",
     "line 1: unknown command 'jump\\x1B[2J\\x0Dnow'\n"},
    {"DeleteAndBell", "menu a\x7F\x07", "line 1: unknown menu item 'a\\x7F\\x07'\n"},
    {"C1ControlSequenceIntroducer",
     "menu \xC2\x9B"
     "31m",
     "line 1: unknown menu item '\\u{009B}31m'\n"},
    {"C1NextLine",
     "menu a\xC2\x85"
     "b",
     "line 1: unknown menu item 'a\\u{0085}b'\n"},
    {"RightToLeftOverride",
     "menu a\xE2\x80\xAE"
     "b",
     "line 1: unknown menu item 'a\\u{202E}b'\n"},
    {"RightToLeftIsolateAndPop", "menu \xE2\x81\xA7x\xE2\x81\xA9",
     "line 1: unknown menu item '\\u{2067}x\\u{2069}'\n"},
    {"ArabicLetterMark", "menu a\xD8\x9C", "line 1: unknown menu item 'a\\u{061C}'\n"},
    {"ZeroWidthSpaceAndJoiner", "menu a\xE2\x80\x8B\xE2\x80\x8D",
     "line 1: unknown menu item 'a\\u{200B}\\u{200D}'\n"},
    {"ByteOrderMark", "menu \xEF\xBB\xBFx", "line 1: unknown menu item '\\u{FEFF}x'\n"},
    {"SoftHyphen",
     "menu a\xC2\xAD"
     "b",
     "line 1: unknown menu item 'a\\u{00AD}b'\n"},
    {"LineSeparator",
     "menu a\xE2\x80\xA8"
     "b",
     "line 1: unknown menu item 'a\\u{2028}b'\n"},
    {"HangulFiller", "menu \xE3\x85\xA4", "line 1: unknown menu item '\\u{3164}'\n"},
    {"TagCharacter", "set lblStart.Visible \xF3\xA0\x80\x81",
     "line 1: bad value '\\u{0E0001}' for 'lblStart.Visible': expected true or false\n"},
    {"BackslashIsDoubled", "menu \\x1B", "line 1: unknown menu item '\\\\x1B'\n"},
    {"TargetOfSetIsQuotedToo", "set \x1B]0;x\x07",
     "line 1: 'set' '\\x1B]0;x\\x07' needs a value\n"},
    {"EightyCharactersWhole", "menu " + kEighty, "line 1: unknown menu item '" + kEighty + "'\n"},
    {"EightyOneCut", "menu " + kEighty + "x", "line 1: unknown menu item '" + kEighty + "'...\n"},
    {"TenMegabytesCut", "menu " + kTenMegabytes,
     "line 1: unknown menu item '" + kEighty + "'...\n"},
    {"CutCountsCharactersNotBytes", "menu " + Repeated("\xC3\xA9", 81),
     "line 1: unknown menu item '" + Repeated("\xC3\xA9", 80) + "'...\n"},
    {"EscapesCountAsOneCharacter", "menu " + std::string(81, '\x1B'),
     "line 1: unknown menu item '" + Repeated("\\x1B", 80) + "'...\n"},
};

// The case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Driver, Quote, testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Streams that fail ------------------------------------------------------------------------

// How the driver's standard streams are plumbed: a path to open, or "closed" for a pipe whose
// reader has gone. Standard error that is not given is kept in a file for the test to read.
struct Plumbing {
    // The case name, used for PrintTo and as the test's name.
    const char* name;
    // The script written to the input file, used when `in` is null.
    std::string input;
    // A path for standard input, or null for the input file written from `input`.
    const char* in;
    // A path or "closed" for standard output; null means /dev/null.
    const char* out;
    // A path or "closed" for standard error; null means the file the test reads back.
    const char* err;
    // Whether the driver starts with SIGPIPE ignored, so a write to a closed pipe fails with EPIPE
    // instead of killing it.
    bool ignoreSigpipe;
    // The expected status: an exit code, or 128 plus the signal that ended the driver.
    int status;
    std::string says;  // the start of standard error
};

// Lets gtest show the case's name instead of the struct's bytes.
void PrintTo(const Plumbing& c, std::ostream* os) {
    *os << c.name;
}

// For "closed", makes a pipe, closes its read end at once and returns the write end, so any write
// to it fails as a broken pipe. Otherwise opens the path with `flags`; the 0600 mode matters only
// when O_CREAT creates the file. Returns -1 on failure.
int OpenStream(const char* how, int flags) {
    if (std::string_view(how) != "closed") {
        return open(how, flags, 0600);
    }
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    close(ends[0]);
    return ends[1];
}

// Writes the script to a per-process temporary directory, forks a child that plumbs its three
// streams and execs the driver, then waits for it. Standard error is read back from the
// directory's file and the directory is removed.
ProcessResult RunPlumbed(const Plumbing& c) {
    ProcessResult result;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("krellix-plumbing-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "input").string();
    const std::string errFile = (dir / "err").string();
    // The temporary stream is flushed and closed at the end of this statement, before the fork, so
    // the child reads the whole script.
    std::ofstream(input, std::ios::binary) << c.input;

    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored or default disposition survives exec, so the driver starts with the SIGPIPE
        // handling the case asks for.
        signal(SIGPIPE, c.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        const int in = open(c.in ? c.in : input.c_str(), O_RDONLY);
        const int out = OpenStream(c.out ? c.out : "/dev/null", O_WRONLY);
        const int err = OpenStream(c.err ? c.err : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        // A failure to set up the streams exits 126 and a failed exec 127, so neither can pass for
        // the driver's own 0, 1 or 2.
        if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 ||
            dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(126);
        }
        execl(KRELLIX_SCRIPT, KRELLIX_SCRIPT, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // Polls every 10 ms for up to 20 seconds; a driver still running then is killed and reaped,
    // and timedOut lets the test fail without hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        usleep(10'000);
    }
    // A driver ended by a signal is reported as 128 plus the signal's number, as a shell does, so
    // a SIGPIPE death compares equal to 128 + SIGPIPE.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // When standard error went elsewhere the file is never created and this reads as "", which is
    // what those cases expect.
    result.err = ReadFile(errFile);
    std::filesystem::remove_all(dir);
    return result;
}

class Streams : public testing::TestWithParam<Plumbing> {};

// Nothing that failed is ever reported as success: a stream that cannot be read or written
// stops the driver at once with status 1, and says so where standard error still works.
TEST_P(Streams, AFailureIsNeverReportedAsSuccess) {
    // A timed-out run means the driver went on after a failure, so the other checks are skipped.
    const Plumbing& c = GetParam();
    const ProcessResult r = RunPlumbed(c);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, c.status);
    // `says` need only begin standard error; an empty `says` matches anything, and the line count
    // below still allows at most one line.
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Far more output than any pipe holds, were the driver to go on writing.
const std::string kManyStates = Repeated("state\n", 100'000);

// /dev/full fails every write with ENOSPC, and "closed" gives a pipe with no reader. A failed
// write must end the driver with status 1 and one message even when later lines remain, such as an
// advance to the clock's limit. When standard error itself fails, nothing can be said, but the
// status is still 1. Input that cannot be read fails the same way, and a run that writes nothing
// succeeds even with standard output on /dev/full.
const Plumbing kPlumbing[] = {
    {"OutputToAFullDisk", "state\n", nullptr, "/dev/full", nullptr, false, 1,
     "cannot write standard output: No space left on device\n"},
    {"ManyLinesToAFullDisk", kManyStates, nullptr, "/dev/full", nullptr, false, 1,
     "cannot write standard output: No space left on device\n"},
    {"OutputToAClosedPipeWithSigpipeIgnored", kManyStates, nullptr, "closed", nullptr, true, 1,
     "cannot write standard output: Broken pipe\n"},
    {"OutputToAClosedPipeEndsBySigpipe", kManyStates, nullptr, "closed", nullptr, false,
     128 + SIGPIPE, ""},
    // What follows the failure would run for ever: the driver must not go on to it.
    {"OutputFailureStopsTheScriptAtOnce", Repeated("state\n", 100) + "advance 4611686018427\n",
     nullptr, "/dev/full", nullptr, false, 1,
     "cannot write standard output: No space left on device\n"},
    {"OutputBeforeTheEndToAFullDisk", "state\nmenu mnuFileExit\n", nullptr, "/dev/full", nullptr,
     false, 1, "cannot write standard output: No space left on device\n"},
    {"BadLineWithErrorsToAFullDisk", "jump\n", nullptr, nullptr, "/dev/full", false, 1, ""},
    {"BadLineWithErrorsToAClosedPipe", "jump\n", nullptr, nullptr, "closed", true, 1, ""},
    {"BadLineAfterOutputToAFullDisk", "state\njump\n", nullptr, "/dev/full", nullptr, false, 1,
     "cannot write standard output: No space left on device\n"},
    {"InputThatIsADirectory", "", "/", nullptr, nullptr, false, 1,
     "cannot read standard input: Is a directory\n"},
    {"NothingWrittenNothingFails", "advance 100\n", nullptr, "/dev/full", nullptr, false, 0, ""},
    {"InputFromNothingIsAnEmptyScript", "", "/dev/null", "/dev/full", nullptr, false, 0, ""},
};

// The case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Driver, Streams, testing::ValuesIn(kPlumbing),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader slower than the driver, on a pipe set non-blocking (as a shell's or a terminal
// program's may leave it): the driver waits for room, loses nothing and succeeds.
TEST(DriverOutput, WaitsForASlowReaderOnANonBlockingPipe) {
    // 300 states give more than 1 MiB of output, far more than a pipe's buffer, so the driver must
    // meet the pipe full.
    const std::string script = Repeated("state\n", 300);
    const ProcessResult expected = RunScript(script);
    ASSERT_EQ(expected.status, 0);
    ASSERT_GT(expected.out.size(), std::size_t{1} << 20);

    const std::filesystem::path input = std::filesystem::temp_directory_path() /
                                        ("krellix-slow-reader-" + std::to_string(getpid()));
    std::ofstream(input, std::ios::binary) << script;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The flag belongs to the pipe's open file description, which the child's standard output
    // shares after dup2, so the driver's writes can fail with EAGAIN instead of blocking.
    ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
            _exit(126);
        }
        // The child drops its copy of the read end, and the parent closes the write end next, so
        // the parent's read sees end of file once the driver exits.
        close(ends[0]);
        execl(KRELLIX_SCRIPT, KRELLIX_SCRIPT, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string got;
    char chunk[4096];
    // Every 16th read first sleeps 5 ms, letting the driver fill the pipe before the reader drains
    // it.
    for (int reads = 0;; ++reads) {
        // Let the pipe fill up now and then, so that the driver meets it full.
        if (reads % 16 == 0) {
            usleep(5'000);
        }
        const ssize_t n = read(ends[0], chunk, sizeof chunk);
        // A return of 0 is end of file; an error also ends the loop, and the size check below then
        // catches any loss.
        if (n <= 0) {
            break;
        }
        got.append(chunk, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove(input);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(got.size(), expected.out.size());
    // Comparing with EXPECT_TRUE keeps a failure from printing megabytes of output.
    EXPECT_TRUE(got == expected.out);
}

// --- The clock's limit ------------------------------------------------------------------------

struct ClockLimit {
    // The case name, used for PrintTo and as the test's name.
    const char* name;
    // The advance lines run after tmrStart is stopped.
    std::string script;
    // The expected status: 0 when every advance is taken, 2 when one is refused.
    int status;
};

void PrintTo(const ClockLimit& c, std::ostream* os) {
    *os << c.name;
}

class Limit : public testing::TestWithParam<ClockLimit> {};

// The virtual clock stops at 4,611,686,018,427 ms (about 146 years); an advance beyond it is
// refused rather than wrapping round, and one that reaches it exactly is taken.
TEST_P(Limit, TakesAnAdvanceUpToTheClocksLimitAndNoFurther) {
    // tmrStart toggles the prompt every 250 ms from the start; stopping it first gives the long
    // advances no blink events to run.
    const ProcessResult r = RunScript("set tmrStart.Enabled false\n" + GetParam().script);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_EQ(r.out, "");
    // A taken advance writes nothing at all; a refused one writes exactly one error line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), GetParam().status == 0 ? 0 : 1)
        << r.err;
}

// The limit is 4,611,686,018,427 ms, whether reached in one step or several. Year by year, 146
// advances of 31,536,000,000 ms reach 4,604,256,000,000, and the 147th would pass the limit, so it
// is refused with status 2.
const ClockLimit kClockLimits[] = {
    {"ToTheLimit", "advance 4611686018427\n", 0},
    {"OnePastTheLimit", "advance 4611686018428\n", 2},
    {"ToTheLimitInTwoSteps", "advance 4611686018000\nadvance 427\n", 0},
    {"OnePastTheLimitInTwoSteps", "advance 4611686018000\nadvance 428\n", 2},
    {"OneMoreAfterTheLimit", "advance 4611686018427\nadvance 1\n", 2},
    {"NothingMoreAtTheLimit", "advance 4611686018427\nadvance 0\n", 0},
    {"YearByYearPastTheLimit", Repeated("advance 31536000000\n", 400), 2},
};

// The case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Driver, Limit, testing::ValuesIn(kClockLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// Any command-line argument is refused with status 2 and one error line, before the script on
// standard input produces any output.
TEST(DriverInput, TakesNoArguments) {
    const ProcessResult r = RunProcess(KRELLIX_SCRIPT, "state\n", {"--help"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
