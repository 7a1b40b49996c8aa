// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playfield/krellix_vorn.h"
#include "runtime/headless/headless_runtime.h"
#include "support/headless_game.h"

// The window as the program creates it, and what Form_Load changes.

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A window straight from its constructor: Form_Load has not run.
struct Fresh {
    // Declared first so the runtime is built before the game that is given a reference to it.
    HeadlessRuntime runtime;
    // Constructed without Form_Load, so every field holds its design value.
    KrellixVorn game{runtime};
};

struct ShapeStart {
    // A function pointer rather than a member pointer because blocks are reached through
    // shpBlock(n); the non-capturing lambdas in the table convert to it.
    Shape& (*control)(KrellixVorn&);
    const char* name;
    ShapeKind kind;
    float left, top, width, height;
    Colour fill;
};

TEST(StartUp, ShapesHaveTheirDesignValues) {
    // Each row is checked on its own, so the order of the rows does not matter.
    const ShapeStart kShapes[] = {
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(13); }, "shpBlock13",
         ShapeKind::Rectangle, 344, 64, 97, 25, 0x0000FF},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(12); }, "shpBlock12",
         ShapeKind::Rectangle, 200, 64, 97, 25, 0x0000FF},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(11); }, "shpBlock11",
         ShapeKind::Rectangle, 56, 64, 97, 25, 0x0000FF},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(10); }, "shpBlock10",
         ShapeKind::Rectangle, 392, 32, 97, 25, 0xFFFF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(9); }, "shpBlock9", ShapeKind::Rectangle,
         296, 32, 97, 25, 0x00FF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(8); }, "shpBlock8", ShapeKind::Rectangle,
         200, 32, 97, 25, 0xFFFF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(7); }, "shpBlock7", ShapeKind::Rectangle,
         104, 32, 97, 25, 0xFFFF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(6); }, "shpBlock6", ShapeKind::Rectangle,
         8, 32, 97, 25, 0xFFFF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(4); }, "shpBlock4", ShapeKind::Rectangle,
         296, 96, 97, 25, 0xC000C0},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(3); }, "shpBlock3", ShapeKind::Rectangle,
         200, 96, 97, 25, 0xC000C0},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(2); }, "shpBlock2", ShapeKind::Rectangle,
         104, 96, 97, 25, 0x00FF00},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(5); }, "shpBlock5", ShapeKind::Rectangle,
         392, 96, 97, 25, 0xC000C0},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlock(1); }, "shpBlock1", ShapeKind::Rectangle,
         8, 96, 97, 25, 0xC000C0},
        {[](KrellixVorn& g) -> Shape& { return g.shpBall; }, "shpBall", ShapeKind::Circle, 144, 192,
         33, 25, 0xC0C0C0},
        {[](KrellixVorn& g) -> Shape& { return g.shpBlocker; }, "shpBlocker",
         ShapeKind::RoundedRectangle, 192, 368, 89, 17, 0x0000FF},
        {[](KrellixVorn& g) -> Shape& { return g.shpBoundaries; }, "shpBoundaries",
         ShapeKind::Rectangle, 8, 8, 481, 417, 0x8000000F},
    };
    // Fresh rather than HeadlessGame, so the values are read before Form_Load could change them.
    Fresh w;
    for (const ShapeStart& s : kShapes) {
        // Every failure inside the loop is labelled with the shape's name.
        SCOPED_TRACE(s.name);
        const Shape& shape = s.control(w.game);
        EXPECT_STREQ(shape.Name, s.name);
        EXPECT_EQ(shape.Kind, s.kind);
        EXPECT_EQ(shape.Left, s.left);
        EXPECT_EQ(shape.Top, s.top);
        EXPECT_EQ(shape.Width, s.width);
        EXPECT_EQ(shape.Height, s.height);
        EXPECT_EQ(shape.FillColor, s.fill);
        // Every shape is expected to be solid and visible at design time, so these two values are
        // not in the table.
        EXPECT_EQ(shape.FillStyle, FillStyles::Solid);
        EXPECT_TRUE(shape.Visible);
    }
}

struct LabelStart {
    // A pointer to a KrellixVorn member, applied with .* to the window under test.
    Label KrellixVorn::*control;
    const char* name;
    float left, top, width, height;
    const char* caption;  // nullptr: the game's own credit line
    Alignment align;
    Font font;
    Colour back;
    bool opaque, bordered, visible;
};

// Shorthands for the values that several rows of the label table share.
constexpr Colour kFace = SystemColour::ButtonFace;
constexpr Colour kHighlightText = SystemColour::HighlightText;
constexpr Font kWindow{"MS Sans Serif", 8.25};
constexpr Font kArial12{"Arial", 12};
constexpr Font kSans975{"MS Sans Serif", 9.75};

TEST(StartUp, LabelsHaveTheirDesignValues) {
    const LabelStart kLabels[] = {
        {&KrellixVorn::lblBonus2, "lblBonus2", 496, 160, 137, 17, "GAINED EXTRA LIFE!",
         Alignment::Centre, kSans975, kFace, true, false, false},
        {&KrellixVorn::lblBonus, "lblBonus", 496, 136, 137, 17, "BONUS 1000 POINTS!",
         Alignment::Centre, kSans975, kFace, true, false, false},
        {&KrellixVorn::lblTitle, "lblTitle", 504, 32, 129, 25, "Krellix ", Alignment::Centre,
         Font{"Arial", 14.25, true}, kFace, false, false, true},
        {&KrellixVorn::lblStart, "lblStart", 168, 256, 177, 17, "Press ANY KEY to Start",
         Alignment::Centre, Font{"MS Sans Serif", 12}, kFace, true, false, true},
        {&KrellixVorn::lblDevelopment, "lblDevelopment", 496, 408, 137, 17, nullptr,
         Alignment::Left, Font{"MS Serif", 8.25}, kFace, true, false, true},
        {&KrellixVorn::lblLives2, "lblLives2", 560, 256, 65, 17, "3", Alignment::Left, kWindow,
         kHighlightText, true, true, true},
        {&KrellixVorn::lblLives, "lblLives", 504, 256, 49, 17, "Lives", Alignment::Right, kArial12,
         kFace, true, false, true},
        {&KrellixVorn::lblScore2, "lblScore2", 560, 224, 65, 17, "0", Alignment::Left, kWindow,
         kHighlightText, true, true, true},
        {&KrellixVorn::lblScore, "lblScore", 504, 224, 49, 17, "Score", Alignment::Right, kArial12,
         kFace, true, false, true},
        {&KrellixVorn::lblLevel2, "lblLevel2", 560, 192, 65, 17, "1", Alignment::Left, kWindow,
         kHighlightText, true, true, true},
        {&KrellixVorn::lblLevel, "lblLevel", 504, 192, 49, 17, "Level", Alignment::Right, kArial12,
         kFace, true, false, true},
        {&KrellixVorn::lblVorn, "lblVorn", 520, 48, 89, 33, "Vorn", Alignment::Centre,
         Font{"Arial", 21.75}, kFace, true, false, true},
    };
    Fresh w;
    for (const LabelStart& l : kLabels) {
        SCOPED_TRACE(l.name);
        // Binds to the label inside this window through the member pointer.
        const Label& label = w.game.*l.control;
        EXPECT_STREQ(label.Name, l.name);
        EXPECT_EQ(label.Left, l.left);
        EXPECT_EQ(label.Top, l.top);
        EXPECT_EQ(label.Width, l.width);
        EXPECT_EQ(label.Height, l.height);
        // A null caption in the table checks only that the credit line is not empty.
        if (l.caption != nullptr) {
            EXPECT_EQ(label.Caption, l.caption);
        } else {
            EXPECT_FALSE(label.Caption.empty());
        }
        EXPECT_EQ(label.Align, l.align);
        // The face is compared as a C string, so the same name stored at another address still
        // matches.
        EXPECT_STREQ(label.LabelFont.face, l.font.face);
        EXPECT_EQ(label.LabelFont.points, l.font.points);
        EXPECT_EQ(label.LabelFont.bold, l.font.bold);
        // Every label is expected to have the ButtonText fore colour, so it is not a table column.
        EXPECT_EQ(label.ForeColor, SystemColour::ButtonText);
        EXPECT_EQ(label.BackColor, l.back);
        EXPECT_EQ(label.Opaque, l.opaque);
        EXPECT_EQ(label.Bordered, l.bordered);
        EXPECT_EQ(label.Visible, l.visible);
    }
}

TEST(StartUp, FramePicturesTimersAndCheatBoxHaveTheirDesignValues) {
    Fresh w;
    const KrellixVorn& g = w.game;
    EXPECT_STREQ(g.Frame1.Name, "Frame1");
    EXPECT_EQ(g.Frame1.Caption, "Controls");
    // The four geometry values are compared as one vector so that a failure shows them all.
    EXPECT_EQ((std::vector<float>{g.Frame1.Left, g.Frame1.Top, g.Frame1.Width, g.Frame1.Height}),
              (std::vector<float>{496, 288, 137, 113}));

    struct PictureStart {
        // A reference is safe here because the braced list in the loop lives until the loop ends.
        const Picture& picture;
        const char* name;
        std::vector<float> box;
        bool visible;
    };
    for (const PictureStart& p :
         {PictureStart{g.Image1, "Image1", {8, 16, 119, 86}, true},
          PictureStart{g.imgGreen, "imgGreen", {8, 8, 481, 417}, false},
          PictureStart{g.imgSuperman, "imgSuperman", {8, 8, 481, 417}, false}}) {
        SCOPED_TRACE(p.name);
        EXPECT_STREQ(p.picture.Name, p.name);
        EXPECT_EQ(
            (std::vector<float>{p.picture.Left, p.picture.Top, p.picture.Width, p.picture.Height}),
            p.box);
        EXPECT_EQ(p.picture.Visible, p.visible);
    }

    struct TimerStart {
        const Timer& timer;
        const char* name;
        int interval;
        bool enabled;
    };
    // The same names, intervals and enabled states that the scheduler tests build by hand.
    for (const TimerStart& t : {TimerStart{g.tmrStrobe, "tmrStrobe", 100, false},
                                TimerStart{g.tmrBall, "tmrBall", 45, false},
                                TimerStart{g.tmrStart, "tmrStart", 250, true}}) {
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(t.timer.Name, t.name);
        // Interval and Enabled are read through get(), as in the other timer checks in this file.
        EXPECT_EQ(t.timer.Interval.get(), t.interval);
        EXPECT_EQ(t.timer.Enabled.get(), t.enabled);
    }

    EXPECT_STREQ(g.txtCheats.Name, "txtCheats");
    EXPECT_EQ((std::vector<float>{g.txtCheats.Left, g.txtCheats.Top, g.txtCheats.Width,
                                  g.txtCheats.Height}),
              (std::vector<float>{520, 96, 97, 19}));
    EXPECT_EQ(g.txtCheats.Text.get(), "Enter Cheat");
    // The cheat box starts hidden and without focus.
    EXPECT_FALSE(g.txtCheats.Visible.get());
    EXPECT_FALSE(g.txtCheats.Focused);

    // The high score and the reply both start at zero.
    EXPECT_EQ(g.lngHighScore, 0);
    EXPECT_EQ(g.intReply, 0);
    // The client area is 640 × 432, and the window caption is checked alongside it.
    EXPECT_EQ(KrellixVorn::kClientWidth, 640);
    EXPECT_EQ(KrellixVorn::kClientHeight, 432);
    EXPECT_STREQ(KrellixVorn::kCaption, "Krellix Vorn");
}

// Timers due at the same moment run the playfield's flash first, then the ball, then the prompt's
// blink; and each timer's event runs its own handler, and only that one.
TEST(StartUp, EachTimerRunsItsOwnHandlerInItsTurn) {
    HeadlessGame start;
    // The scheduler receives this list, so its order decides which handler runs first when timers
    // fall due at the same moment.
    EXPECT_THAT(start.game.timersInTieOrder(),
                ElementsAre(&start.game.tmrStrobe, &start.game.tmrBall, &start.game.tmrStart));

    struct Case {
        const char* name;
        Timer KrellixVorn::*timer;
        bool playfieldFlashes, ballMoves, promptBlinks;
    };
    const Case cases[] = {
        {"tmrStrobe", &KrellixVorn::tmrStrobe, true, false, false},
        {"tmrBall", &KrellixVorn::tmrBall, false, true, false},
        {"tmrStart", &KrellixVorn::tmrStart, false, false, true},
    };
    // A new game for each case, so the effects of one handler never carry into the next; each
    // result is compared with the untouched start game.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame g;
        // Fires the handler for this one timer directly, with no scheduler involved.
        g.game.timer(g.game.*c.timer);
        // The flash is detected as a change of shpBoundaries' fill colour, the ball's movement as
        // a change of Left and the blink as a change of lblStart's visibility.
        EXPECT_EQ(g.game.shpBoundaries.FillColor != start.game.shpBoundaries.FillColor,
                  c.playfieldFlashes);
        EXPECT_EQ(g.game.shpBall.Left != start.game.shpBall.Left, c.ballMoves);
        EXPECT_EQ(g.game.lblStart.Visible != start.game.lblStart.Visible, c.promptBlinks);
    }
}

// Drawable is a std::variant of control pointers; the generic lambda reads Name from whichever
// alternative it holds.
std::string NameOf(const HostWindow::Drawable& d) {
    return std::visit([](const auto* c) { return std::string(c->Name); }, d);
}

// Frame1 with its picture and the cheat box are widgets above everything drawn, and timers are
// not drawn at all; the rest is painted bottom first.
TEST(StartUp, ControlsArePaintedInStackingOrder) {
    Fresh w;
    std::vector<std::string> painted;
    // The list starts with the bottom-most control, as the expected order shows with imgSuperman
    // first.
    for (const auto& d : w.game.paintOrder()) {
        painted.push_back(NameOf(d));
    }
    EXPECT_THAT(painted,
                ElementsAre("imgSuperman", "imgGreen", "shpBoundaries", "lblVorn", "lblLevel",
                            "lblLevel2", "lblScore", "lblScore2", "lblLives", "lblLives2",
                            "lblDevelopment", "shpBlocker", "shpBall", "shpBlock1", "lblStart",
                            "shpBlock5", "shpBlock2", "shpBlock3", "shpBlock4", "lblTitle",
                            "lblBonus", "shpBlock6", "shpBlock7", "shpBlock8", "shpBlock9",
                            "lblBonus2", "shpBlock10", "shpBlock11", "shpBlock12", "shpBlock13"));
}

struct MenuStart {
    // clickable is true for items without sub-items; the items that open a submenu are false.
    std::string name, caption, parent;
    bool checked, enabled, clickable;
    // The defaulted equality lets ElementsAreArray compare whole entries.
    bool operator==(const MenuStart&) const = default;
};

// gmock prints mismatched entries through this, with the flags written only when they differ from
// the usual.
void PrintTo(const MenuStart& m, std::ostream* os) {
    *os << m.name << " \"" << m.caption << "\" in " << m.parent << (m.checked ? " checked" : "")
        << (m.enabled ? "" : " disabled") << (m.clickable ? "" : " opens");
}

// Depth-first preorder, so children follow their parent directly; a top-level item gets an empty
// parent name.
void Walk(const MenuItem& item, std::vector<MenuStart>& out) {
    out.push_back({item.Name, item.Caption, item.Parent ? item.Parent->Name : "", item.Checked,
                   item.Enabled, item.Items.empty()});
    for (const MenuItem* child : item.Items) {
        Walk(*child, out);
    }
}

std::vector<MenuStart> MenuTree(const KrellixVorn& g) {
    std::vector<MenuStart> tree;
    // The top-level menus are walked in menu-bar order, giving one flat list that matches the
    // layout of kMenuTree.
    for (const MenuItem* top : g.menuBar()) {
        Walk(*top, tree);
    }
    return tree;
}

// Before Form_Load: the design values, File > Resume the only item disabled.
const std::vector<MenuStart> kMenuTree = {
    {"mnuFile", "&File", "", false, true, false},
    {"mnuFileNewGame", "New Game", "mnuFile", false, true, true},
    {"mnuFilePause", "Pause", "mnuFile", false, true, true},
    {"mnuFileResume", "Resume", "mnuFile", false, false, true},
    {"mnuFileHighScore", "High Score", "mnuFile", false, true, false},
    {"mnuFileHighScoreLeisure", "Leisure", "mnuFileHighScore", true, true, true},
    {"mnuFileHighScoreProgressive", "Progressive", "mnuFileHighScore", false, true, true},
    {"mnuFileExit", "Exit", "mnuFile", false, true, true},
    {"mnuSettings", "&Settings", "", false, true, false},
    {"mnuSettingsDifficulty", "Difficulty", "mnuSettings", false, true, false},
    {"mnuSettingsDifficultyEasy", "Easy", "mnuSettingsDifficulty", false, true, true},
    {"mnuSettingsDifficultyMedium", "Medium", "mnuSettingsDifficulty", true, true, true},
    {"mnuSettingsDifficultyHard", "Hard", "mnuSettingsDifficulty", false, true, true},
    {"mnuSettingsDifficultyInsane", "Insane", "mnuSettingsDifficulty", false, true, true},
    {"mnuSettingsColours", "Colours", "mnuSettings", false, true, false},
    {"mnuSettingsColourBall", "Ball", "mnuSettingsColours", false, true, false},
    {"mnuSettingsColourBallOriginal", "Original", "mnuSettingsColourBall", true, true, true},
    {"mnuSettingsColourBallBlue", "Blue", "mnuSettingsColourBall", false, true, true},
    {"mnuSettingsColourBallRed", "Red", "mnuSettingsColourBall", false, true, true},
    {"mnuSettingsColourBallGreen", "Green", "mnuSettingsColourBall", false, true, true},
    {"mnuSettingsColourBlocker", "Blocker", "mnuSettingsColours", false, true, false},
    {"mnuSettingsColoursBlockerOriginal", "Original", "mnuSettingsColourBlocker", true, true, true},
    {"mnuSettingsColourBlockerBlue", "Blue", "mnuSettingsColourBlocker", false, true, true},
    {"mnuSettingsColourBackground", "Background", "mnuSettingsColours", false, true, false},
    {"mnuSettingsColourBackgroundBlack", "Black", "mnuSettingsColourBackground", false, true, true},
    {"mnuSettingsColourBackgroundOriginal", "Original", "mnuSettingsColourBackground", true, true,
     true},
    {"mnuSettingsCheats", "Cheats", "mnuSettings", false, true, true},
    {"mnuSettingsGameMode", "Game Mode", "mnuSettings", false, true, false},
    {"mnuSettingsGameModeLeisure", "Leisure", "mnuSettingsGameMode", true, true, true},
    {"mnuSettingsGameModeProgressive", "Progressive", "mnuSettingsGameMode", false, true, true},
    {"mnuHelp", "&Help", "", false, true, false},
    {"mnuHelpInstructions", "Instructions", "mnuHelp", false, true, true},
    {"mnuHelpAbout", "About", "mnuHelp", false, true, true},
};

TEST(StartUp, MenuTreeHasItsDesignValues) {
    Fresh w;
    // Both the order and every field of the entries must match.
    EXPECT_THAT(MenuTree(w.game), ElementsAreArray(kMenuTree));
}

// Form_Load sets both direction flags and greys File > Pause, and touches nothing else.
TEST(StartUp, FormLoadSetsTheDirectionFlagsAndDisablesPause) {
    // HeadlessGame has run Form_Load, unlike Fresh.
    HeadlessGame g;
    EXPECT_TRUE(g.game.blnBallDown);
    EXPECT_TRUE(g.game.blnBallRight);

    std::vector<MenuStart> expected = kMenuTree;
    // Index 2 is mnuFilePause in kMenuTree's order, so inserting or reordering rows above it
    // breaks this line.
    expected[2].enabled = false;  // mnuFilePause
    EXPECT_THAT(MenuTree(g.game), ElementsAreArray(expected));

    std::vector<std::string> checked, disabled;
    for (const MenuStart& m : MenuTree(g.game)) {
        if (m.checked) {
            checked.push_back(m.name);
        }
        if (!m.enabled) {
            disabled.push_back(m.name);
        }
    }
    // Six items are checked, all of them as at design time.
    EXPECT_THAT(checked,
                ElementsAre("mnuFileHighScoreLeisure", "mnuSettingsDifficultyMedium",
                            "mnuSettingsColourBallOriginal", "mnuSettingsColoursBlockerOriginal",
                            "mnuSettingsColourBackgroundOriginal", "mnuSettingsGameModeLeisure"));
    // Only these two items are disabled after Form_Load.
    EXPECT_THAT(disabled, ElementsAre("mnuFilePause", "mnuFileResume"));

    // The game waits at the prompt, and nothing has been drawn on, beeped or asked.
    EXPECT_FALSE(g.game.tmrBall.Enabled.get());
    EXPECT_TRUE(g.game.tmrStart.Enabled.get());
    EXPECT_FALSE(g.game.tmrStrobe.Enabled.get());
    EXPECT_TRUE(g.game.lblStart.Visible);
    // lines is empty, so no output was recorded during start-up.
    EXPECT_TRUE(g.lines.empty());
    // Every edge latch record starts with all four flags clear.
    for (const EdgeLatches* e : LatchRecords(g.game)) {
        EXPECT_FALSE(e->TopIn || e->BottomIn || e->RightIn || e->LeftIn);
    }
}

// A colour reads back exactly as written: the playfield's is the reference to button face, not
// whatever that looks like on this desktop.
TEST(StartUp, PlayfieldColourReadsBackAsTheSystemReference) {
    HeadlessGame g;
    EXPECT_EQ(g.game.shpBoundaries.FillColor, 0x8000000Fu);
    // lblScore2's back colour, checked as kHighlightText in the label table, is also compared here
    // with the raw value it reads back.
    EXPECT_EQ(g.game.lblScore2.BackColor, 0x8000000Eu);
}

}  // namespace
