// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"

// Which handler each event runs. A host delivers the event through HostWindow; these tables
// lead from the control to its handler in one step.

namespace {
using Handler = void (KrellixVorn::*)();

struct TimerHandler {
    Timer KrellixVorn::*timer;
    Handler handler;
};

constexpr TimerHandler kTimerHandlers[] = {
    {&KrellixVorn::tmrBall, &KrellixVorn::tmrBall_Timer},
    {&KrellixVorn::tmrStart, &KrellixVorn::tmrStart_Timer},
    {&KrellixVorn::tmrStrobe, &KrellixVorn::tmrStrobe_Timer},
};

struct ClickHandler {
    MenuItem KrellixVorn::*item;
    Handler handler;
};

constexpr ClickHandler kClickHandlers[] = {
    {&KrellixVorn::mnuFileNewGame, &KrellixVorn::mnuFileNewGame_Click},
    {&KrellixVorn::mnuFilePause, &KrellixVorn::mnuFilePause_Click},
    {&KrellixVorn::mnuFileResume, &KrellixVorn::mnuFileResume_Click},
    {&KrellixVorn::mnuFileHighScoreLeisure, &KrellixVorn::mnuFileHighScoreLeisure_Click},
    {&KrellixVorn::mnuFileHighScoreProgressive, &KrellixVorn::mnuFileHighScoreProgressive_Click},
    {&KrellixVorn::mnuFileExit, &KrellixVorn::mnuFileExit_Click},
    {&KrellixVorn::mnuSettingsDifficultyEasy, &KrellixVorn::mnuSettingsDifficultyEasy_Click},
    {&KrellixVorn::mnuSettingsDifficultyMedium, &KrellixVorn::mnuSettingsDifficultyMedium_Click},
    {&KrellixVorn::mnuSettingsDifficultyHard, &KrellixVorn::mnuSettingsDifficultyHard_Click},
    {&KrellixVorn::mnuSettingsDifficultyInsane, &KrellixVorn::mnuSettingsDifficultyInsane_Click},
    {&KrellixVorn::mnuSettingsColourBallOriginal,
     &KrellixVorn::mnuSettingsColourBallOriginal_Click},
    {&KrellixVorn::mnuSettingsColourBallBlue, &KrellixVorn::mnuSettingsColourBallBlue_Click},
    {&KrellixVorn::mnuSettingsColourBallRed, &KrellixVorn::mnuSettingsColourBallRed_Click},
    {&KrellixVorn::mnuSettingsColourBallGreen, &KrellixVorn::mnuSettingsColourBallGreen_Click},
    {&KrellixVorn::mnuSettingsColoursBlockerOriginal,
     &KrellixVorn::mnuSettingsColoursBlockerOriginal_Click},
    {&KrellixVorn::mnuSettingsColourBlockerBlue, &KrellixVorn::mnuSettingsColourBlockerBlue_Click},
    {&KrellixVorn::mnuSettingsColourBackgroundBlack,
     &KrellixVorn::mnuSettingsColourBackgroundBlack_Click},
    {&KrellixVorn::mnuSettingsColourBackgroundOriginal,
     &KrellixVorn::mnuSettingsColourBackgroundOriginal_Click},
    {&KrellixVorn::mnuSettingsCheats, &KrellixVorn::mnuSettingsCheats_Click},
    {&KrellixVorn::mnuSettingsGameModeLeisure, &KrellixVorn::mnuSettingsGameModeLeisure_Click},
    {&KrellixVorn::mnuSettingsGameModeProgressive,
     &KrellixVorn::mnuSettingsGameModeProgressive_Click},
    {&KrellixVorn::mnuHelpInstructions, &KrellixVorn::mnuHelpInstructions_Click},
    {&KrellixVorn::mnuHelpAbout, &KrellixVorn::mnuHelpAbout_Click},
};

// Runs the handler of the control `control` is, if it has one.
template <typename Control, std::size_t N, typename Row>
void Dispatch(KrellixVorn& window, const Control& control, const Row (&table)[N],
              Control KrellixVorn::*Row::*member) {
    for (const Row& row : table) {
        if (&(window.*(row.*member)) == &control) {
            (window.*row.handler)();
            return;
        }
    }
}
}  // namespace

void KrellixVorn::onLoad() {
    Form_Load();
}

void KrellixVorn::onKeyDown(std::int16_t keyCode, std::int16_t shift) {
    Form_KeyDown(keyCode, shift);
}

void KrellixVorn::onKeyPress(std::int16_t character) {
    Form_KeyPress(character);
}

void KrellixVorn::onTimer(Timer& timer) {
    Dispatch(*this, timer, kTimerHandlers, &TimerHandler::timer);
}

void KrellixVorn::onClick(MenuItem& item) {
    Dispatch(*this, item, kClickHandlers, &ClickHandler::item);
}

void KrellixVorn::onTextBoxClick() {
    txtCheats_Click();
}

void KrellixVorn::onTextBoxChange() {
    txtCheats_Change();
}

void KrellixVorn::onFocusLost() {
    Form_Deactivate();
}
