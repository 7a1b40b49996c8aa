// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/subprocess.h"

// The record file as a player meets it from the shell: a record that cannot be shown is refused
// in one line before any window opens, and --record never overwrites without being told to.

namespace {

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/krellix-record-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            throw std::runtime_error("cannot make a folder under /tmp");
        path_ = made;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& text) const {
        std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BadRecord {
    const char* name;
    const char* text;
    const char* says;  // after "FILE: "
};

void PrintTo(const BadRecord& r, std::ostream* os) {
    *os << r.name;
}

class BadRecords : public testing::TestWithParam<BadRecord> {};

// The driver's own line, naming the file, with status 2, and never a window: without a display
// anywhere, a window would have failed with a line about the display instead.
TEST_P(BadRecords, AreRefusedInTheDriversWordsBeforeAnyWindow) {
    const Folder folder;
    const std::string path = folder.file("bad.rec", GetParam().text);
    const ProcessResult r = RunProcess(KRELLIX_GAME, "", {"--replay", path}, kNoDisplay);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err, "krellix-vorn: " + path + ": " + GetParam().says + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Replay, BadRecords,
    testing::Values(
        BadRecord{"CutShortInAName", "advance 45\ntimer tmrBall\nadvance 3\ntimer tmrBa",
                  "line 4: unknown timer 'tmrBa' (tmrBall, tmrStart or tmrStrobe)"},
        BadRecord{"CutShortInACommand", "# a game\nkeydown 37\nkeyd",
                  "line 3: unknown command 'keyd'"},
        BadRecord{"ABadCommand", "advance 45\njump 3\n", "line 2: unknown command 'jump'"},
        BadRecord{"AnUnknownMenuItem", "menu mnuFileQuit\n",
                  "line 1: unknown menu item 'mnuFileQuit'"},
        BadRecord{"TimeGoingBackwards", "advance 45\nadvance -20\n",
                  "line 2: bad value '-20' for advance: expected a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, AMissingRecordIsAFailureOfItsOwn) {
    const Folder folder;
    const ProcessResult r =
        RunProcess(KRELLIX_GAME, "", {"--replay", folder.path("none.rec")}, kNoDisplay);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "krellix-vorn: cannot read the record " + folder.path("none.rec") +
                         ": No such file or directory\n");
}

// A file already there is kept unless --force says otherwise; a game that is killed leaves a
// record the driver plays to its last line.
TEST(Record, KeepsAFileThereUnlessForcedAndLeavesAPlayableRecordWhenKilled) {
    const Folder folder;
    const std::string path = folder.file("game.rec", "a letter, not a record\n");
    const ProcessResult kept =
        RunProcess(KRELLIX_GAME, "", {"-platform", "offscreen", "--record", path}, kNoDisplay);
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "krellix-vorn: cannot make the record " + path +
                            ": File exists (--force replaces it)\n");
    EXPECT_EQ(ReadAll(path), "a letter, not a record\n");

    // The start prompt blinks by tmrStart: a second of it is in the record when it is killed.
    const ProcessResult killed =
        RunProcess(KRELLIX_GAME, "", {"-platform", "offscreen", "--force", "--record", path},
                   kNoDisplay, std::chrono::milliseconds(1500));
    EXPECT_TRUE(killed.timedOut) << killed.status << ": " << killed.err;
    const std::string record = ReadAll(path);
    EXPECT_EQ(record.rfind("# A game of Krellix Vorn", 0), 0u) << record;
    EXPECT_NE(record.find("\ntimer tmrStart\n"), std::string::npos) << record;
    const ProcessResult replayed = RunProcess(KRELLIX_SCRIPT, record + "state\n");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("state {"), std::string::npos);
}

}  // namespace
