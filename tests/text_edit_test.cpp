// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/runtime.h"

// The browser hands the cheat box's edits to the game one range at a time: what changed, not the
// whole text. Each edit is one Change, a code takes hold on the edit that completes it wherever
// in the text it was made, and a range outside the text changes nothing.

namespace {

class StillRuntime : public Runtime {
public:
    void attach(HostWindow& window) { attachWindow(window); }
    void Beep() override {}

protected:
    Nanos now() const override { return 0; }
    void planWakeAfter(std::optional<Nanos>) override {}
    int showBox(const std::string&, MsgBoxButtons, const std::optional<std::string>&) override {
        return 1;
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

TEST_F(EditedBox, ARangeOutsideTheTextChangesNothing) {
    runtime.textReplaced(0, 0, "abc");
    changes = 0;
    for (const auto& [at, removed] :
         {std::pair<std::size_t, std::size_t>{4, 0}, {3, 1}, {1, 3}, {0, std::string::npos}}) {
        EXPECT_FALSE(runtime.textReplaced(at, removed, "x")) << at << "+" << removed;
    }
    EXPECT_EQ(game.txtCheats.Text.get(), "abc");
    EXPECT_EQ(changes, 0);
}

}  // namespace
