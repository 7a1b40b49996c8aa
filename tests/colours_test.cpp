// SPDX-License-Identifier: MIT
#include <vector>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// kButtonFace is the playfield's fill in a fresh game and one of the two colours the strobe swaps;
// red sits in the low byte.
constexpr Colour kButtonFace = 0x8000000F;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

using Item = const char*;  // a menu item's name
using ShapeOf = Shape KrellixVorn::*;

}  // namespace

// A Ball or Blocker item marks itself alone in its sub-menu, paints its shape and pauses.
TEST(Colours, BallAndBlockerItemsMarkThemselvesAndPaint) {
    // The items of each sub-menu, among which only the clicked one may end up checked.
    const std::vector<Item> ballItems = {"mnuSettingsColourBallOriginal",
                                         "mnuSettingsColourBallBlue", "mnuSettingsColourBallRed",
                                         "mnuSettingsColourBallGreen"};
    const std::vector<Item> blockerItems = {"mnuSettingsColoursBlockerOriginal",
                                            "mnuSettingsColourBlockerBlue"};
    struct Case {
        const char* name;
        Item item;
        // A pointer to the shape member, so one loop can paint either the ball or the blocker.
        ShapeOf shape;
        Colour colour;
        // Refers to the vectors above, which outlive cases.
        const std::vector<Item>& subMenu;
    };
    const Case cases[] = {
        {"Ball > Original", "mnuSettingsColourBallOriginal", &KrellixVorn::shpBall, 0xC0C0C0,
         ballItems},
        {"Ball > Blue", "mnuSettingsColourBallBlue", &KrellixVorn::shpBall, 0xFF0000, ballItems},
        {"Ball > Red", "mnuSettingsColourBallRed", &KrellixVorn::shpBall, 0x0000FF, ballItems},
        {"Ball > Green", "mnuSettingsColourBallGreen", &KrellixVorn::shpBall, 0x00FF00, ballItems},
        {"Blocker > Original", "mnuSettingsColoursBlockerOriginal", &KrellixVorn::shpBlocker,
         0x0000FF, blockerItems},
        {"Blocker > Blue", "mnuSettingsColourBlockerBlue", &KrellixVorn::shpBlocker, 0xFF0000,
         blockerItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        KrellixVorn& k = g.game;
        // Space starts play so that the item's pause shows as the ball timer turning off.
        g.runtime.keyPress(' ');
        for (Item item : c.subMenu) {
            // Every item is checked and the shape given an unused colour first, so the test sees
            // the click clear the others and paint, not what the game started with.
            MenuNamed(k, item).Checked = true;
        }
        (k.*c.shape).FillColor = 0x123456;

        ASSERT_TRUE(g.runtime.menu(MenuNamed(k, c.item)));
        for (Item item : c.subMenu) {
            EXPECT_EQ(MenuNamed(k, item).Checked, std::string_view(item) == c.item) << item;
        }
        EXPECT_EQ((k.*c.shape).FillColor, c.colour);
        EXPECT_FALSE(k.tmrBall.Enabled);
        // Painting the ball or blocker leaves the playfield's fill alone.
        EXPECT_EQ(k.shpBoundaries.FillColor, kButtonFace);
    }
}

// Black paints the playfield and turns the prompt white on black; Original gives the playfield
// back its colour but not the prompt. Neither moves a check mark.
TEST(Colours, BackgroundBlackThenOriginal) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsColourBackgroundBlack")));
    EXPECT_EQ(k.shpBoundaries.FillColor, kBlack);
    EXPECT_EQ(k.lblStart.BackColor, kBlack);
    EXPECT_EQ(k.lblStart.ForeColor, kWhite);
    EXPECT_FALSE(k.menu("mnuSettingsColourBackgroundBlack").Checked);
    EXPECT_TRUE(k.menu("mnuSettingsColourBackgroundOriginal").Checked);
    EXPECT_FALSE(k.tmrBall.Enabled);

    // Play is started again, since the first item paused it.
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsColourBackgroundOriginal")));
    EXPECT_EQ(k.shpBoundaries.FillColor, kButtonFace);
    EXPECT_EQ(k.lblStart.BackColor, kBlack);
    EXPECT_EQ(k.lblStart.ForeColor, kWhite);
    EXPECT_FALSE(k.menu("mnuSettingsColourBackgroundBlack").Checked);
    EXPECT_TRUE(k.menu("mnuSettingsColourBackgroundOriginal").Checked);
    EXPECT_FALSE(k.tmrBall.Enabled);
}

TEST(Colours, ItemAtThePromptLeavesItBlinking) {
    HeadlessGame g;
    // No key was pressed, so the game still waits at its prompt: the blink timer keeps running and
    // the ball timer stays off.
    g.runtime.menu(g.game.menu("mnuSettingsColourBallGreen"));
    EXPECT_TRUE(g.game.tmrStart.Enabled);
    EXPECT_FALSE(g.game.tmrBall.Enabled);
}

// The flashing swaps button face and red every 100 ms; any other colour holds it without
// stopping the timer, and Background > Original starts it again.
TEST(Colours, StrobeFlashesOnlyBetweenButtonFaceAndRed) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    // The strobe timer is switched on directly, not through the zirkle code.
    k.tmrStrobe.Enabled = true;
    struct Step {
        const char* name;
        Item click;  // or nothing
        int wait;
        Colour colour;
    };
    // Waits add up: flashes at 100, 200 and 300 ms, Black at 300 holds to 600, Original at 600
    // restores the fill at once, red comes at 700 and button face at 800, and 99 ms more ends at
    // 899, short of 900.
    const Step steps[] = {
        {"first flash", nullptr, 100, kRed},
        {"second flash", nullptr, 100, kButtonFace},
        {"a flash", nullptr, 100, kRed},
        {"Background > Black", "mnuSettingsColourBackgroundBlack", 0, kBlack},
        {"black holds", nullptr, 300, kBlack},
        {"Background > Original", "mnuSettingsColourBackgroundOriginal", 0, kButtonFace},
        {"flashing again", nullptr, 100, kRed},
        {"and back", nullptr, 100, kButtonFace},
        {"not before its time", nullptr, 99, kButtonFace},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.click != nullptr) {
            ASSERT_TRUE(g.runtime.menu(MenuNamed(k, s.click)));
        }
        // A wait of 0 after a click checks the click's own effect with no time passing.
        g.runtime.advance(s.wait);
        EXPECT_EQ(k.shpBoundaries.FillColor, s.colour);
        EXPECT_TRUE(k.tmrStrobe.Enabled);
    }
}
