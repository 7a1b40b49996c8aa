// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "identity.h"
#include "playfield/blocks.h"
#include "playfield/edge_latches.h"
#include "playfield/pictures.h"
#include "runtime/controls.h"
#include "runtime/host_window.h"
#include "runtime/services.h"

// The game's one window: every control under its own name (the blocks under the names of their
// table, blocks.h), the few fields the game keeps outside its controls, and every handler and
// procedure of the game. Handlers are defined in the folder of their subsystem: tick/ (the ball
// timer), flow/ (keys, prompt, pause, new game, levels) and settings/ (difficulty, mode,
// colours, cheats, best score, help). Hosts see it only as a HostWindow.
// A menu item by its name in the menu table (playfield/menus.h).
struct MenuId;

// A place a game starts a shape from.
struct StartPlace {
    float left, top, width, height;
};

class KrellixVorn : public HostWindow {
public:
    // Where every game starts: the ball's and the blocker's places, and the ball's tick period
    // (the Medium difficulty's) until another difficulty is chosen.
    static constexpr StartPlace kBallStart{144, 192, 33, 25};
    static constexpr StartPlace kBlockerStart{192, 368, 89, 17};
    static constexpr std::uint16_t kStartTick = 45;

    explicit KrellixVorn(Services& services);

    // --- Controls (playfield/layout.cpp stacks them) ----------------------------------------
    // Each timer has its row in the timer table (playfield/timers.h): its handler and its turn
    // among timers due at the same moment.
    Frame Frame1{"Frame1", 496, 288, 137, 113, "Controls"};
    Picture Image1{"Image1", 8, 16, 119, 86, &kFramePicture};  // inside Frame1
    Timer tmrStrobe{"tmrStrobe", 100, false};
    TextBox txtCheats{"txtCheats", 520, 96, 97, 19, "Enter Cheat"};
    Timer tmrBall{"tmrBall", kStartTick, false};
    Timer tmrStart{"tmrStart", 250, true};
    Label lblBonus2{.Name = "lblBonus2",
                    .Left = 496,
                    .Top = 160,
                    .Width = 137,
                    .Height = 17,
                    .Caption = "GAINED EXTRA LIFE!",
                    .Align = Alignment::Centre,
                    .LabelFont = {"MS Sans Serif", 9.75},
                    .Visible = false,
                    .Announced = true};
    Label lblBonus{.Name = "lblBonus",
                   .Left = 496,
                   .Top = 136,
                   .Width = 137,
                   .Height = 17,
                   .Caption = "BONUS 1000 POINTS!",
                   .Align = Alignment::Centre,
                   .LabelFont = {"MS Sans Serif", 9.75},
                   .Visible = false,
                   .Announced = true};
    Label lblTitle{.Name = "lblTitle",
                   .Left = 504,
                   .Top = 32,
                   .Width = 129,
                   .Height = 25,
                   .Caption = std::string(identity::kNameFirstWord) + " ",
                   .Align = Alignment::Centre,
                   .LabelFont = {"Arial", 14.25, true},
                   .Opaque = false};
    Label lblStart{.Name = "lblStart",
                   .Left = 168,
                   .Top = 256,
                   .Width = 177,
                   .Height = 17,
                   .Caption = "Press ANY KEY to Start",
                   .Align = Alignment::Centre,
                   .LabelFont = {"MS Sans Serif", 12},
                   .Announced = true};
    Shape shpBall{.Name = "shpBall",
                  .Kind = ShapeKind::Circle,
                  .Left = kBallStart.left,
                  .Top = kBallStart.top,
                  .Width = kBallStart.width,
                  .Height = kBallStart.height,
                  .FillColor = 0xC0C0C0};
    Shape shpBlocker{.Name = "shpBlocker",
                     .Kind = ShapeKind::RoundedRectangle,
                     .Left = kBlockerStart.left,
                     .Top = kBlockerStart.top,
                     .Width = kBlockerStart.width,
                     .Height = kBlockerStart.height,
                     .FillColor = 0x0000FF};
    Label lblDevelopment{.Name = "lblDevelopment",
                         .Left = 496,
                         .Top = 408,
                         .Width = 137,
                         .Height = 17,
                         .Caption = kCreditLine,
                         .Align = Alignment::Left,
                         .LabelFont = {"MS Serif", 8.25}};
    Label lblLives2{.Name = "lblLives2",
                    .Left = 560,
                    .Top = 256,
                    .Width = 65,
                    .Height = 17,
                    .Caption = "3",
                    .Align = Alignment::Left,
                    .BackColor = SystemColour::HighlightText,
                    .Bordered = true,
                    .AccessibleName = "Lives",
                    .Announced = true};
    Label lblLives{.Name = "lblLives",
                   .Left = 504,
                   .Top = 256,
                   .Width = 49,
                   .Height = 17,
                   .Caption = "Lives",
                   .Align = Alignment::Right,
                   .LabelFont = {"Arial", 12}};
    Label lblScore2{.Name = "lblScore2",
                    .Left = 560,
                    .Top = 224,
                    .Width = 65,
                    .Height = 17,
                    .Caption = "0",
                    .Align = Alignment::Left,
                    .BackColor = SystemColour::HighlightText,
                    .Bordered = true,
                    .AccessibleName = "Score",
                    .Announced = true};
    Label lblScore{.Name = "lblScore",
                   .Left = 504,
                   .Top = 224,
                   .Width = 49,
                   .Height = 17,
                   .Caption = "Score",
                   .Align = Alignment::Right,
                   .LabelFont = {"Arial", 12}};
    Label lblLevel2{.Name = "lblLevel2",
                    .Left = 560,
                    .Top = 192,
                    .Width = 65,
                    .Height = 17,
                    .Caption = "1",
                    .Align = Alignment::Left,
                    .BackColor = SystemColour::HighlightText,
                    .Bordered = true,
                    .AccessibleName = "Level",
                    .Announced = true};
    Label lblLevel{.Name = "lblLevel",
                   .Left = 504,
                   .Top = 192,
                   .Width = 49,
                   .Height = 17,
                   .Caption = "Level",
                   .Align = Alignment::Right,
                   .LabelFont = {"Arial", 12}};
    Label lblVorn{.Name = "lblVorn",
                  .Left = 520,
                  .Top = 48,
                  .Width = 89,
                  .Height = 33,
                  .Caption = identity::kNameRest,
                  .Align = Alignment::Centre,
                  .LabelFont = {"Arial", 21.75}};
    Shape shpBoundaries{"shpBoundaries",          ShapeKind::Rectangle, 8,    8,          481, 417,
                        SystemColour::ButtonFace, FillStyles::Solid,    true, "Playfield"};
    Picture imgGreen{"imgGreen", 8, 8, 481, 417, &kGreenHills, false};
    Picture imgSuperman{"imgSuperman", 8, 8, 481, 417, &kHero, false};
    // The blocks by row of kBlocks, counted from 0 as the table is: rowShapes[row] is the
    // shape of kBlocks[row].
    std::array<Shape, kBlockCount> rowShapes = BlocksAtStart();
    // Block `number`, counted from 1 as the game's names count them: shpBlock(5) is "shpBlock5".
    Shape& shpBlock(std::size_t number) { return rowShapes[number - 1]; }
    const Shape& shpBlock(std::size_t number) const { return rowShapes[number - 1]; }

    // --- Menu bar (playfield/menus.h) -------------------------------------------------------
    // An item by its name in the menu table, menu("mnuFilePause"); a name that is not there
    // stops the build. Defined beside the table, which a file that names an item includes.
    MenuItem& menu(MenuId id);
    const MenuItem& menu(MenuId id) const;

    // --- Fields ------------------------------------------------------------------------------
    bool blnBallDown = false;  // True: the ball moves down
    bool blnBallRight = false;
    EdgeLatches BlockerEdges;
    // The blocks' latch records by row of kBlocks, from 0; BlockEdges(5) is "Block5Edges".
    std::array<EdgeLatches, kBlockCount> rowEdges{};
    EdgeLatches& BlockEdges(std::size_t number) { return rowEdges[number - 1]; }
    std::int32_t lngHighScore = 0;
    std::int16_t intReply = 0;

    // --- What the hosts need to know about the layout -----------------------------------------
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 432;
    static constexpr const char* kCaption = identity::kName;
    // The credit line under the panel and the two credit lines of the about text.
    static constexpr const char* kCreditLine = identity::kCreditLine;

    // --- Keyboard, start prompt, pause and resume (flow/keyboard.cpp, flow/file_menu.cpp) -----
    void Form_Load();
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Form_KeyPress(std::int16_t KeyAscii);
    void Form_Deactivate();
    void tmrStart_Timer();
    void mnuFilePause_Click();
    void mnuFileResume_Click();
    void mnuFileExit_Click();

    // --- New game and levels (flow/new_game.cpp, flow/level_advance.cpp) ----------------------
    void mnuFileNewGame_Click();
    void ResetGame();
    void AdvanceLevelLeisure();
    void AdvanceLevelProgressive();

    // --- The ball tick (tick/) ---------------------------------------------------------------
    void tmrBall_Timer();
    void ResetEdgeLatches();

    // --- Settings and extras (settings/) -----------------------------------------------------
    void ChooseDifficulty(std::uint32_t interval);
    void mnuSettingsGameModeLeisure_Click();
    void mnuSettingsGameModeProgressive_Click();
    void ChooseBallColour(Colour colour);
    void ChooseBlockerColour(Colour colour);
    void mnuSettingsColourBackgroundOriginal_Click();
    void mnuSettingsColourBackgroundBlack_Click();
    void tmrStrobe_Timer();
    void mnuSettingsCheats_Click();
    void txtCheats_Click();
    void txtCheats_Change();
    void mnuFileHighScoreLeisure_Click();
    void mnuFileHighScoreProgressive_Click();
    void mnuHelpInstructions_Click();
    void mnuHelpAbout_Click();

    // The about box's three lines, also the farewell box's prompt.
    static std::string AboutText();

private:
    static std::array<Shape, kBlockCount> BlocksAtStart();  // playfield/layout.cpp
    void buildLayout();                                     // playfield/layout.cpp
    void buildMenuBar();                                    // playfield/layout.cpp

    // Each event to its handler (playfield/events.cpp)
    void onLoad() override;
    void onKeyDown(std::int16_t keyCode, std::int16_t shift) override;
    void onKeyPress(std::int16_t character) override;
    void onTimer(Timer& timer) override;
    void onClick(MenuItem& item) override;
    void onTextBoxClick() override;
    void onTextBoxChange() override;
    void onFocusLost() override;

    // Tick stages (tick/)
    void MoveBallFirstStep();
    void SetEdgeLatches();
    void DownwardPass();
    void UpwardPass();
    enum class Pass { Downward, Upward };
    void BlockWalk(Pass pass);
    void WallStage();
    void EndOfTick();
    bool AskGameOver();  // false when the player chose to leave and the program has ended

    // Shared steps
    void StrikeBlock(const BlockRow& row, Shape& block);
    void RemoveBlock(Shape& block);
    static void AddToCaption(Label& label, double amount);
    void PlaceBall();
    void PlaceBlock(std::size_t index);
    void PlaceOuterRows();
    bool LevelCleared() const;
    void SetOutNextLevel();
    void PlaceBlocker();

    // Settings helpers
    static void CheckOnly(MenuItem& chosen);  // settings/game_mode.cpp
    void ShowHighScore(const MenuItem& itemsMode);

    Services& services_;
    std::vector<Drawable> paintOrder_;
    std::vector<MenuItem> menuItems_;  // one per row of kMenu, in its order
    std::vector<MenuItem*> menuBar_;
};
