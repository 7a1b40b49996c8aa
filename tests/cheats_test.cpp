// SPDX-License-Identifier: MIT
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/menus.h"
#include "support/headless_game.h"

namespace {

// Colours keep red in the low byte and blue in the high byte, as kRed and kBlue show; kButtonFace
// and kButtonText are what the three labels hold in a fresh game.
constexpr Colour kDarkGreen = 0x008000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kYellow = 0x00FFFF;
constexpr Colour kButtonFace = 0x8000000F;
constexpr Colour kButtonText = 0x80000012;

// Everything a cheat can change.
struct Look {
    bool green = false;
    bool superman = false;
    bool transparent = false;
    // blocks[i] is the fill of block i + 1, in Blocks() order.
    std::array<Colour, kBlockCount> blocks = {0xC000C0, 0x00FF00, 0xC000C0, 0xC000C0, 0xC000C0,
                                              0xFFFF00, 0xFFFF00, 0xFFFF00, 0x00FF00, 0xFFFF00,
                                              0x0000FF, 0x0000FF, 0x0000FF};
    Colour blocker = 0x0000FF;
    Colour ball = 0xC0C0C0;
    Colour startBack = kButtonFace, startFore = kButtonText;
    Colour bonusBack = kButtonFace, bonusFore = kButtonText;
    Colour bonus2Back = kButtonFace, bonus2Fore = kButtonText;
    bool flashing = false;
};

// tolpa turns every block dark green except blocks[11], the twelfth block, which turns white, and
// shows the green picture.
Look TolpaOver(Look look) {
    look.green = true;
    look.transparent = true;
    look.blocks.fill(kDarkGreen);
    look.blocks[11] = kWhite;
    look.blocker = kWhite;
    look.ball = kBlack;
    look.startBack = look.bonusBack = look.bonus2Back = kDarkGreen;
    look.startFore = look.bonusFore = look.bonus2Fore = kWhite;
    return look;
}

// vumbo paints all 13 blocks, bottom and middle rows red and the top row blue, so after tolpa it
// covers its blocks but leaves the green picture showing.
Look VumboOver(Look look) {
    look.superman = true;
    look.transparent = true;
    look.blocks = {kRed,  kRed,  kRed,  kRed, kRed, kBlue, kBlue,
                   kBlue, kBlue, kBlue, kRed, kRed, kRed};
    look.blocker = kYellow;
    look.ball = kRed;
    look.startBack = look.bonusBack = kBlue;
    look.bonus2Back = kRed;
    look.startFore = look.bonusFore = look.bonus2Fore = kWhite;
    return look;
}

// zirkle sets only the labels and the strobe, so after tolpa the green blocks and picture stay.
Look ZirkleOver(Look look) {
    look.flashing = true;
    look.startBack = look.bonusBack = look.bonus2Back = kRed;
    look.startFore = look.bonusFore = look.bonus2Fore = kWhite;
    return look;
}

// Every field of want is checked; transparent is read from the boundary's fill style and flashing
// from whether the strobe timer runs.
void ExpectLook(const Look& want, KrellixVorn& k) {
    EXPECT_EQ(k.imgGreen.Visible, want.green);
    EXPECT_EQ(k.imgSuperman.Visible, want.superman);
    EXPECT_EQ(k.shpBoundaries.FillStyle == FillStyles::Transparent, want.transparent);
    const auto blocks = Blocks(k);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->FillColor, want.blocks[i]) << blocks[i]->Name;
    }
    EXPECT_EQ(k.shpBlocker.FillColor, want.blocker);
    EXPECT_EQ(k.shpBall.FillColor, want.ball);
    EXPECT_EQ(k.lblStart.BackColor, want.startBack);
    EXPECT_EQ(k.lblStart.ForeColor, want.startFore);
    EXPECT_EQ(k.lblBonus.BackColor, want.bonusBack);
    EXPECT_EQ(k.lblBonus.ForeColor, want.bonusFore);
    EXPECT_EQ(k.lblBonus2.BackColor, want.bonus2Back);
    EXPECT_EQ(k.lblBonus2.ForeColor, want.bonus2Fore);
    EXPECT_EQ(k.tmrStrobe.Enabled, want.flashing);
}

// Opens the cheat box, clicks into it and types each text in turn, clicking again between them.
void TypeCodes(HeadlessGame& g, const std::vector<std::u16string>& texts) {
    // The menu item first shows the box, which is hidden in a fresh game.
    g.runtime.menu(g.game.menu("mnuSettingsCheats"));
    for (const std::u16string& text : texts) {
        // The click empties the box before each text, so "tolpa" then "vumbo" is read as two
        // codes, not as "tolpavumbo".
        g.runtime.clickCheats();
        g.runtime.type(text);
    }
}

}  // namespace

// Only the box's whole text, exactly, is a code; it takes hold on the keystroke completing it.
TEST(Cheats, CodesChangeOnlyTheLook) {
    struct Case {
        const char* name;
        std::vector<std::u16string> typed;
        Look look;
    };
    // "tolpa " counts because the code took hold on its last letter, before the blank; " tolpa"
    // and "xvumbox" never make the box's whole text a code at any keystroke.
    const Case cases[] = {
        {"tolpa", {u"tolpa"}, TolpaOver({})},
        {"vumbo", {u"vumbo"}, VumboOver({})},
        {"zirkle", {u"zirkle"}, ZirkleOver({})},
        {"half a code", {u"tolp"}, {}},
        {"a capital letter", {u"Tolpa"}, {}},
        {"a blank before", {u" tolpa"}, {}},
        {"a blank after: the code was whole before it", {u"tolpa "}, TolpaOver({})},
        {"a code inside other text", {u"xvumbox"}, {}},
        {"tolpa then vumbo", {u"tolpa", u"vumbo"}, VumboOver(TolpaOver({}))},
        {"zirkle after tolpa", {u"tolpa", u"zirkle"}, ZirkleOver(TolpaOver({}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        KrellixVorn& k = g.game;
        TypeCodes(g, c.typed);
        ExpectLook(c.look, k);
        // Whatever is typed, a fresh game's play and menus stay: score 0, 3 lives, level 1, ball
        // timer interval 45, ball at Left 144 and the Original colour items checked.
        EXPECT_EQ(k.lblScore2.Caption, "0");
        EXPECT_EQ(k.lblLives2.Caption, "3");
        EXPECT_EQ(k.lblLevel2.Caption, "1");
        EXPECT_EQ(k.tmrBall.Interval, 45);
        EXPECT_EQ(k.shpBall.Left, 144);
        EXPECT_EQ(k.shpBoundaries.FillColor, kButtonFace);
        EXPECT_TRUE(k.menu("mnuSettingsColourBallOriginal").Checked);
        EXPECT_TRUE(k.menu("mnuSettingsColoursBlockerOriginal").Checked);
    }
}

// Without a click the box still starts with "Enter Cheat", so a code typed after it is no code.
TEST(Cheats, CodeAfterEnterCheatDoesNothing) {
    HeadlessGame g;
    g.runtime.menu(g.game.menu("mnuSettingsCheats"));
    // The box's whole text is more than the code, so the look stays a fresh game's.
    g.game.txtCheats.Text = "Enter Cheattolpa";
    ExpectLook({}, g.game);
}

TEST(Cheats, ClickingIntoTheBoxEmptiesIt) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    g.runtime.clickCheats();  // hidden: nothing to click
    EXPECT_EQ(k.txtCheats.Text, "Enter Cheat");
    g.runtime.menu(k.menu("mnuSettingsCheats"));
    g.runtime.clickCheats();
    EXPECT_EQ(k.txtCheats.Text, "");
    g.runtime.type(u"ab");
    EXPECT_EQ(k.txtCheats.Text, "ab");
    g.runtime.clickCheats();
    EXPECT_EQ(k.txtCheats.Text, "");
}

TEST(Cheats, MenuItemShowsThenHidesTheBoxAndPausesBothTimes) {
    HeadlessGame g;
    KrellixVorn& k = g.game;
    // Space starts play first so that the pause can be seen as the ball timer being off.
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsCheats")));
    EXPECT_TRUE(k.txtCheats.Visible);
    EXPECT_FALSE(k.tmrBall.Enabled);
    g.runtime.keyPress(' ');
    ASSERT_TRUE(g.runtime.menu(k.menu("mnuSettingsCheats")));
    EXPECT_FALSE(k.txtCheats.Visible);
    EXPECT_FALSE(k.tmrBall.Enabled);
    // Hiding the box puts its prompt text back.
    EXPECT_EQ(k.txtCheats.Text, "Enter Cheat");
}
