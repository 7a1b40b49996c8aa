// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

KrellixVorn::KrellixVorn(Services& services) : services_(services) {
    buildLayout();
    buildMenuBar();
    bindHandlers();
}

void KrellixVorn::buildLayout() {
    // Bottom first. Frame1 (with Image1) and txtCheats lie on top of everything and are real
    // widgets of the backend, so they are not in this list.
    paintOrder_ = {
        &imgSuperman, &imgGreen,  &shpBoundaries, &lblVorn,    &lblLevel,       &lblLevel2,
        &lblScore,    &lblScore2, &lblLives,      &lblLives2,  &lblDevelopment, &shpBlocker,
        &shpBall,     &shpBlock1, &lblStart,      &shpBlock5,  &shpBlock2,      &shpBlock3,
        &shpBlock4,   &lblTitle,  &lblBonus,      &shpBlock6,  &shpBlock7,      &shpBlock8,
        &shpBlock9,   &lblBonus2, &shpBlock10,    &shpBlock11, &shpBlock12,     &shpBlock13,
    };
}

void KrellixVorn::buildMenuBar() {
    menuBar_ = {&mnuFile, &mnuSettings, &mnuHelp};

    mnuFile.add(mnuFileNewGame);
    mnuFile.add(mnuFilePause);
    mnuFile.add(mnuFileResume);
    mnuFile.add(mnuFileHighScore);
    mnuFileHighScore.add(mnuFileHighScoreLeisure);
    mnuFileHighScore.add(mnuFileHighScoreProgressive);
    mnuFile.add(mnuFileExit);

    mnuSettings.add(mnuSettingsDifficulty);
    mnuSettingsDifficulty.add(mnuSettingsDifficultyEasy);
    mnuSettingsDifficulty.add(mnuSettingsDifficultyMedium);
    mnuSettingsDifficulty.add(mnuSettingsDifficultyHard);
    mnuSettingsDifficulty.add(mnuSettingsDifficultyInsane);
    mnuSettings.add(mnuSettingsColours);
    mnuSettingsColours.add(mnuSettingsColourBall);
    mnuSettingsColourBall.add(mnuSettingsColourBallOriginal);
    mnuSettingsColourBall.add(mnuSettingsColourBallBlue);
    mnuSettingsColourBall.add(mnuSettingsColourBallRed);
    mnuSettingsColourBall.add(mnuSettingsColourBallGreen);
    mnuSettingsColours.add(mnuSettingsColourBlocker);
    mnuSettingsColourBlocker.add(mnuSettingsColoursBlockerOriginal);
    mnuSettingsColourBlocker.add(mnuSettingsColourBlockerBlue);
    mnuSettingsColours.add(mnuSettingsColourBackground);
    mnuSettingsColourBackground.add(mnuSettingsColourBackgroundBlack);
    mnuSettingsColourBackground.add(mnuSettingsColourBackgroundOriginal);
    mnuSettings.add(mnuSettingsCheats);
    mnuSettings.add(mnuSettingsGameMode);
    mnuSettingsGameMode.add(mnuSettingsGameModeLeisure);
    mnuSettingsGameMode.add(mnuSettingsGameModeProgressive);

    mnuHelp.add(mnuHelpInstructions);
    mnuHelp.add(mnuHelpAbout);
}

void KrellixVorn::bindHandlers() {
    tmrBall.OnTimer = [this] { tmrBall_Timer(); };
    tmrStart.OnTimer = [this] { tmrStart_Timer(); };
    tmrStrobe.OnTimer = [this] { tmrStrobe_Timer(); };
    txtCheats.Text.setOnWrite([this] { txtCheats_Change(); });
    txtCheats.OnClick = [this] { txtCheats_Click(); };

    const std::pair<MenuItem*, void (KrellixVorn::*)()> clicks[] = {
        {&mnuFileNewGame, &KrellixVorn::mnuFileNewGame_Click},
        {&mnuFilePause, &KrellixVorn::mnuFilePause_Click},
        {&mnuFileResume, &KrellixVorn::mnuFileResume_Click},
        {&mnuFileHighScoreLeisure, &KrellixVorn::mnuFileHighScoreLeisure_Click},
        {&mnuFileHighScoreProgressive, &KrellixVorn::mnuFileHighScoreProgressive_Click},
        {&mnuFileExit, &KrellixVorn::mnuFileExit_Click},
        {&mnuSettingsDifficultyEasy, &KrellixVorn::mnuSettingsDifficultyEasy_Click},
        {&mnuSettingsDifficultyMedium, &KrellixVorn::mnuSettingsDifficultyMedium_Click},
        {&mnuSettingsDifficultyHard, &KrellixVorn::mnuSettingsDifficultyHard_Click},
        {&mnuSettingsDifficultyInsane, &KrellixVorn::mnuSettingsDifficultyInsane_Click},
        {&mnuSettingsColourBallOriginal, &KrellixVorn::mnuSettingsColourBallOriginal_Click},
        {&mnuSettingsColourBallBlue, &KrellixVorn::mnuSettingsColourBallBlue_Click},
        {&mnuSettingsColourBallRed, &KrellixVorn::mnuSettingsColourBallRed_Click},
        {&mnuSettingsColourBallGreen, &KrellixVorn::mnuSettingsColourBallGreen_Click},
        {&mnuSettingsColoursBlockerOriginal, &KrellixVorn::mnuSettingsColoursBlockerOriginal_Click},
        {&mnuSettingsColourBlockerBlue, &KrellixVorn::mnuSettingsColourBlockerBlue_Click},
        {&mnuSettingsColourBackgroundBlack, &KrellixVorn::mnuSettingsColourBackgroundBlack_Click},
        {&mnuSettingsColourBackgroundOriginal,
         &KrellixVorn::mnuSettingsColourBackgroundOriginal_Click},
        {&mnuSettingsCheats, &KrellixVorn::mnuSettingsCheats_Click},
        {&mnuSettingsGameModeLeisure, &KrellixVorn::mnuSettingsGameModeLeisure_Click},
        {&mnuSettingsGameModeProgressive, &KrellixVorn::mnuSettingsGameModeProgressive_Click},
        {&mnuHelpInstructions, &KrellixVorn::mnuHelpInstructions_Click},
        {&mnuHelpAbout, &KrellixVorn::mnuHelpAbout_Click},
    };
    for (const auto& [item, handler] : clicks) {
        item->Click = [this, handler = handler] { (this->*handler)(); };
    }
}

std::string KrellixVorn::AboutText() {
    return std::string(identity::kName) + "\r\n" + identity::kCreditProgramming + "\r\n" +
           identity::kCreditPictures;
}
