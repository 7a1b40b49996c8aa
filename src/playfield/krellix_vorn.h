// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "identity.h"
#include "playfield/edge_latches.h"
#include "runtime/controls.h"
#include "runtime/services.h"

// The game's one window: every control under its own name, the few fields the game keeps
// outside its controls, and every handler and procedure of the game. Handlers are defined in the
// folder of their subsystem: tick/ (the ball timer), flow/ (keys, prompt, pause, new game,
// levels) and settings/ (difficulty, mode, colours, cheats, best score, help).
class KrellixVorn {
public:
    explicit KrellixVorn(Services& services);
    KrellixVorn(const KrellixVorn&) = delete;
    KrellixVorn& operator=(const KrellixVorn&) = delete;

    // --- Controls, in stacking order (each lies above every control after it) ---------------
    Frame Frame1{"Frame1", 496, 288, 137, 113, "Controls"};
    Picture Image1{"Image1", 8, 16, 119, 86, ":/assets/image1.bmp"};  // inside Frame1
    Timer tmrStrobe{"tmrStrobe", 100, false};
    TextBox txtCheats{"txtCheats", 520, 96, 97, 19, "Enter Cheat"};
    Timer tmrBall{"tmrBall", 45, false};
    Timer tmrStart{"tmrStart", 250, true};
    Shape shpBlock13{"shpBlock13", ShapeKind::Rectangle, 344, 64, 97, 25, 0x0000FF};
    Shape shpBlock12{"shpBlock12", ShapeKind::Rectangle, 200, 64, 97, 25, 0x0000FF};
    Shape shpBlock11{"shpBlock11", ShapeKind::Rectangle, 56, 64, 97, 25, 0x0000FF};
    Shape shpBlock10{"shpBlock10", ShapeKind::Rectangle, 392, 32, 97, 25, 0xFFFF00};
    Label lblBonus2{.Name = "lblBonus2",
                    .Left = 496,
                    .Top = 160,
                    .Width = 137,
                    .Height = 17,
                    .Caption = "GAINED EXTRA LIFE!",
                    .Align = Alignment::Centre,
                    .LabelFont = {"MS Sans Serif", 9.75},
                    .Visible = false};
    Shape shpBlock9{"shpBlock9", ShapeKind::Rectangle, 296, 32, 97, 25, 0x00FF00};
    Shape shpBlock8{"shpBlock8", ShapeKind::Rectangle, 200, 32, 97, 25, 0xFFFF00};
    Shape shpBlock7{"shpBlock7", ShapeKind::Rectangle, 104, 32, 97, 25, 0xFFFF00};
    Shape shpBlock6{"shpBlock6", ShapeKind::Rectangle, 8, 32, 97, 25, 0xFFFF00};
    Label lblBonus{.Name = "lblBonus",
                   .Left = 496,
                   .Top = 136,
                   .Width = 137,
                   .Height = 17,
                   .Caption = "BONUS 1000 POINTS!",
                   .Align = Alignment::Centre,
                   .LabelFont = {"MS Sans Serif", 9.75},
                   .Visible = false};
    Label lblTitle{.Name = "lblTitle",
                   .Left = 504,
                   .Top = 32,
                   .Width = 129,
                   .Height = 25,
                   .Caption = "Krellix ",
                   .Align = Alignment::Centre,
                   .LabelFont = {"Arial", 14.25, true},
                   .Opaque = false};
    Shape shpBlock4{"shpBlock4", ShapeKind::Rectangle, 296, 96, 97, 25, 0xC000C0};
    Shape shpBlock3{"shpBlock3", ShapeKind::Rectangle, 200, 96, 97, 25, 0xC000C0};
    Shape shpBlock2{"shpBlock2", ShapeKind::Rectangle, 104, 96, 97, 25, 0x00FF00};
    Shape shpBlock5{"shpBlock5", ShapeKind::Rectangle, 392, 96, 97, 25, 0xC000C0};
    Label lblStart{.Name = "lblStart",
                   .Left = 168,
                   .Top = 256,
                   .Width = 177,
                   .Height = 17,
                   .Caption = "Press ANY KEY to Start",
                   .Align = Alignment::Centre,
                   .LabelFont = {"MS Sans Serif", 12}};
    Shape shpBlock1{"shpBlock1", ShapeKind::Rectangle, 8, 96, 97, 25, 0xC000C0};
    Shape shpBall{"shpBall", ShapeKind::Circle, 144, 192, 33, 25, 0xC0C0C0};
    Shape shpBlocker{"shpBlocker", ShapeKind::RoundedRectangle, 192, 368, 89, 17, 0x0000FF};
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
                    .Bordered = true};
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
                    .Bordered = true};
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
                    .Bordered = true};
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
                  .Caption = "Vorn",
                  .Align = Alignment::Centre,
                  .LabelFont = {"Arial", 21.75}};
    Shape shpBoundaries{"shpBoundaries",         ShapeKind::Rectangle, 8, 8, 481, 417,
                        SystemColour::ButtonFace};
    Picture imgGreen{"imgGreen", 8, 8, 481, 417, ":/assets/green.gif", false};
    Picture imgSuperman{"imgSuperman", 8, 8, 481, 417, ":/assets/superman.bmp", false};

    // --- Menu bar ----------------------------------------------------------------------------
    MenuItem mnuFile{.Name = "mnuFile", .Caption = "&File"};
    MenuItem mnuFileNewGame{.Name = "mnuFileNewGame", .Caption = "New Game"};
    MenuItem mnuFilePause{.Name = "mnuFilePause", .Caption = "Pause"};
    MenuItem mnuFileResume{.Name = "mnuFileResume", .Caption = "Resume", .Enabled = false};
    MenuItem mnuFileHighScore{.Name = "mnuFileHighScore", .Caption = "High Score"};
    MenuItem mnuFileHighScoreLeisure{
        .Name = "mnuFileHighScoreLeisure", .Caption = "Leisure", .Checked = true};
    MenuItem mnuFileHighScoreProgressive{.Name = "mnuFileHighScoreProgressive",
                                         .Caption = "Progressive"};
    MenuItem mnuFileExit{.Name = "mnuFileExit", .Caption = "Exit"};
    MenuItem mnuSettings{.Name = "mnuSettings", .Caption = "&Settings"};
    MenuItem mnuSettingsDifficulty{.Name = "mnuSettingsDifficulty", .Caption = "Difficulty"};
    MenuItem mnuSettingsDifficultyEasy{.Name = "mnuSettingsDifficultyEasy", .Caption = "Easy"};
    MenuItem mnuSettingsDifficultyMedium{
        .Name = "mnuSettingsDifficultyMedium", .Caption = "Medium", .Checked = true};
    MenuItem mnuSettingsDifficultyHard{.Name = "mnuSettingsDifficultyHard", .Caption = "Hard"};
    MenuItem mnuSettingsDifficultyInsane{.Name = "mnuSettingsDifficultyInsane",
                                         .Caption = "Insane"};
    MenuItem mnuSettingsColours{.Name = "mnuSettingsColours", .Caption = "Colours"};
    MenuItem mnuSettingsColourBall{.Name = "mnuSettingsColourBall", .Caption = "Ball"};
    MenuItem mnuSettingsColourBallOriginal{
        .Name = "mnuSettingsColourBallOriginal", .Caption = "Original", .Checked = true};
    MenuItem mnuSettingsColourBallBlue{.Name = "mnuSettingsColourBallBlue", .Caption = "Blue"};
    MenuItem mnuSettingsColourBallRed{.Name = "mnuSettingsColourBallRed", .Caption = "Red"};
    MenuItem mnuSettingsColourBallGreen{.Name = "mnuSettingsColourBallGreen", .Caption = "Green"};
    MenuItem mnuSettingsColourBlocker{.Name = "mnuSettingsColourBlocker", .Caption = "Blocker"};
    MenuItem mnuSettingsColoursBlockerOriginal{
        .Name = "mnuSettingsColoursBlockerOriginal", .Caption = "Original", .Checked = true};
    MenuItem mnuSettingsColourBlockerBlue{.Name = "mnuSettingsColourBlockerBlue",
                                          .Caption = "Blue"};
    MenuItem mnuSettingsColourBackground{.Name = "mnuSettingsColourBackground",
                                         .Caption = "Background"};
    MenuItem mnuSettingsColourBackgroundBlack{.Name = "mnuSettingsColourBackgroundBlack",
                                              .Caption = "Black"};
    MenuItem mnuSettingsColourBackgroundOriginal{
        .Name = "mnuSettingsColourBackgroundOriginal", .Caption = "Original", .Checked = true};
    MenuItem mnuSettingsCheats{.Name = "mnuSettingsCheats", .Caption = "Cheats"};
    MenuItem mnuSettingsGameMode{.Name = "mnuSettingsGameMode", .Caption = "Game Mode"};
    MenuItem mnuSettingsGameModeLeisure{
        .Name = "mnuSettingsGameModeLeisure", .Caption = "Leisure", .Checked = true};
    MenuItem mnuSettingsGameModeProgressive{.Name = "mnuSettingsGameModeProgressive",
                                            .Caption = "Progressive"};
    MenuItem mnuHelp{.Name = "mnuHelp", .Caption = "&Help"};
    MenuItem mnuHelpInstructions{.Name = "mnuHelpInstructions", .Caption = "Instructions"};
    MenuItem mnuHelpAbout{.Name = "mnuHelpAbout", .Caption = "About"};

    // --- Fields ------------------------------------------------------------------------------
    bool blnBallDown = false;  // True: the ball moves down
    bool blnBallRight = false;
    EdgeLatches BlockerEdges, Block1Edges, Block2Edges, Block3Edges, Block4Edges, Block5Edges,
        Block6Edges, Block7Edges, Block8Edges, Block9Edges, Block10Edges, Block11Edges,
        Block12Edges, Block13Edges;
    std::int32_t lngHighScore = 0;
    std::int16_t intReply = 0;

    // --- What the backends need to know about the layout --------------------------------------
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 432;
    static constexpr const char* kCaption = identity::kName;
    // The credit line under the panel and the two credit lines of the about text.
    static constexpr const char* kCreditLine = identity::kCreditLine;

    // The drawn controls from bottom to top (Frame1 and txtCheats are real widgets on top).
    using Drawable = std::variant<const Shape*, const Label*, const Picture*>;
    const std::vector<Drawable>& paintOrder() const { return paintOrder_; }
    // The top-level menus in order.
    const std::vector<MenuItem*>& menuBar() const { return menuBar_; }
    // The three timers in the order they run when due at the same moment.
    std::array<Timer*, 3> timersInTieOrder() { return {&tmrStrobe, &tmrBall, &tmrStart}; }

    // --- Keyboard, start prompt, pause and resume (flow/keyboard.cpp, flow/file_menu.cpp) -----
    void Form_Load();
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Form_KeyPress(std::int16_t KeyAscii);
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
    void mnuSettingsDifficultyEasy_Click();
    void mnuSettingsDifficultyMedium_Click();
    void mnuSettingsDifficultyHard_Click();
    void mnuSettingsDifficultyInsane_Click();
    void mnuSettingsGameModeLeisure_Click();
    void mnuSettingsGameModeProgressive_Click();
    void mnuSettingsColourBallOriginal_Click();
    void mnuSettingsColourBallBlue_Click();
    void mnuSettingsColourBallRed_Click();
    void mnuSettingsColourBallGreen_Click();
    void mnuSettingsColoursBlockerOriginal_Click();
    void mnuSettingsColourBlockerBlue_Click();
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
    void buildLayout();   // playfield/layout.cpp
    void buildMenuBar();  // playfield/layout.cpp
    void bindHandlers();  // playfield/layout.cpp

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
    void RemoveBlock(Shape& block);
    static void AddToCaption(Label& label, double amount);
    void PlaceBall();
    void PlaceBlock(Shape& block, float left, float top);
    void PlaceOuterRows();
    bool LevelCleared() const;
    void SetOutNextLevel();
    void PlaceBlocker();

    // Settings helpers
    void ChooseDifficulty(MenuItem& chosen, std::uint16_t interval);
    void ShowHighScore(const MenuItem& itemsMode);

    Services& services_;
    std::vector<Drawable> paintOrder_;
    std::vector<MenuItem*> menuBar_;
};
