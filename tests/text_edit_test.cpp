// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/runtime.h"

// The browser hands the cheat box's edits to the game one range at a time: what changed, not the
// whole text. Each edit is one Change, a code takes hold on the edit that completes it wherever
// in the text it was made, and a range outside the text or inside a character, or made on a text
// the game has written over since, changes nothing.

namespace {

// A clock that moves only when told and never wakes the game: an edit finds the timer events
// that fell due meanwhile still to run. Every box is answered Yes.
class StillRuntime : public Runtime {
public:
    void attach(HostWindow& window) { attachWindow(window); }
    void Beep() override {}
    Nanos clock = 0;

protected:
    Nanos now() const override { return clock; }
    void planWakeAfter(std::optional<Nanos>) override {}
    int showBox(const std::string&, MsgBoxButtons, const std::optional<std::string>&) override {
        return vbYes;
    }
    void programEnded() override {}
};

struct EditedBox : testing::Test {
    StillRuntime runtime;
    KrellixVorn game{runtime};
    int changes = 0;
    Subscription counting;

    EditedBox() {
        runtime.attach(game);
        game.load();
        runtime.click(game.menu("mnuSettingsCheats"));
        runtime.clickTextBox();
        counting = game.txtCheats.Text.listen([this] { ++changes; });
    }
};

TEST_F(EditedBox, EachEditIsOneChangeOfItsRange) {
    struct Edit {
        std::size_t at, removed;
        std::string inserted, text;
        int changes;
    };
    const Edit edits[] = {
        {0, 0, "vmbo", "vmbo", 1},            // into the empty box
        {4, 0, "!", "vmbo!", 1},              // at the end
        {4, 1, "", "vmbo", 1},                // Backspace
        {1, 2, "\xc3\xa9", "v\xc3\xa9o", 1},  // a selection typed over, in UTF-8 bytes
        {1, 2, "\xc3\xa9", "v\xc3\xa9o", 0},  // the same again: no change
    };
    for (const Edit& edit : edits) {
        changes = 0;
        EXPECT_TRUE(runtime.textReplaced(edit.at, edit.removed, edit.inserted));
        EXPECT_EQ(game.txtCheats.Text.get(), edit.text);
        EXPECT_EQ(changes, edit.changes) << edit.text;
    }
}

TEST_F(EditedBox, ACodeCompletedInTheMiddleTakesHold) {
    runtime.textReplaced(0, 0, "vmbo");
    EXPECT_FALSE(game.imgSuperman.Visible);
    runtime.textReplaced(1, 0, "u");
    EXPECT_EQ(game.txtCheats.Text.get(), "vumbo");
    EXPECT_TRUE(game.imgSuperman.Visible);
}

// Neither a range outside the text nor one that starts or ends inside a character: the game's
// text stays whole UTF-8.
TEST_F(EditedBox, ARangeOutsideTheTextOrInsideACharacterChangesNothing) {
    const std::string text = "a\xc3\xa9\xf0\x9f\x98\x80";  // 1, 2 and 4 bytes
    runtime.textReplaced(0, 0, text);
    changes = 0;
    for (const auto& [at, removed] : {std::pair<std::size_t, std::size_t>{8, 0},
                                      {7, 1},
                                      {1, 7},
                                      {0, std::string::npos},
                                      {2, 0},     // between the bytes of the é
                                      {1, 1},     // the first byte of it
                                      {4, 3},     // from inside the 😀 to its end
                                      {3, 2}}) {  // its first two bytes
        EXPECT_FALSE(runtime.textReplaced(at, removed, "x")) << at << "+" << removed;
    }
    EXPECT_EQ(game.txtCheats.Text.get(), text);
    EXPECT_EQ(changes, 0);
}

// The edit arrives while a ball tick is due. The tick runs first; when it takes the last life and
// the player answers Yes, the new game writes "Enter Cheat", and an edit made on the old text
// must not land in the new one, wherever it falls. A tick that leaves the text alone keeps the
// edit.
TEST_F(EditedBox, AnEditOnATextADueTickWroteOverIsDropped) {
    struct Case {
        const char* name;
        bool lastLife;
        std::string before;
        std::size_t at, removed;
        std::string inserted, after;
        bool applied;
    };
    const Case cases[] = {
        {"inside the new text", true, "abc", 3, 0, "X", "Enter Cheat", false},
        {"past the new text's end", true, "abcdefghijklmnop", 14, 1, "X", "Enter Cheat", false},
        {"a tick that leaves the text", false, "abc", 3, 0, "X", "abcX", true},
    };
    for (const Case& c : cases) {
        runtime.textReplaced(0, game.txtCheats.Text.get().size(), c.before);
        game.lblLives2.Caption = c.lastLife ? "1" : "3";
        if (c.lastLife) {
            game.shpBall.Left = 20;  // about to fall past the floor
            game.shpBall.Top = 400;
            game.blnBallDown = true;
        } else {
            game.shpBall.Left = 144;
            game.shpBall.Top = 192;
        }
        game.tmrBall.Enabled = true;
        const long ticksBefore = runtime.timerEventsRun();
        runtime.clock += game.tmrBall.Interval * TimerScheduler::kMillisecond;

        EXPECT_EQ(runtime.textReplaced(c.at, c.removed, c.inserted), c.applied) << c.name;
        EXPECT_EQ(game.txtCheats.Text.get(), c.after) << c.name;
        EXPECT_EQ(runtime.timerEventsRun(), ticksBefore + 1) << c.name;
        game.tmrBall.Enabled = false;
    }
}

}  // namespace
