// SPDX-License-Identifier: MIT
#include <optional>

#include "playfield/krellix_vorn.h"

using namespace RgbColour;

namespace {

// What each code shows. The cheats only ever change the game's look.
struct Cheat {
    const char* code;
    // Shown through a playfield made transparent, or nullptr.
    Picture KrellixVorn::*picture;
    // The column of the block table with each block's colour, or nullptr to leave them.
    Colour BlockRow::*blockColour;
    std::optional<Colour> blocker;
    std::optional<Colour> ball;
    bool strobe;
    // The prompt and bonus messages: their backgrounds; their text turns white.
    Colour startBack, bonusBack, bonus2Back;
};

constexpr Cheat kCheats[] = {
    {"tolpa", &KrellixVorn::imgGreen, &BlockRow::tolpaColour, White, Black, false, DarkGreen,
     DarkGreen, DarkGreen},
    {"vumbo", &KrellixVorn::imgSuperman, &BlockRow::vumboColour, Yellow, Red, false, Blue, Blue,
     Red},
    {"zirkle", nullptr, nullptr, std::nullopt, std::nullopt, true, Red, Red, Red},
};

}  // namespace

void KrellixVorn::mnuSettingsCheats_Click() {
    txtCheats.Visible = !txtCheats.Visible;
    tmrBall.Enabled = false;
}

void KrellixVorn::txtCheats_Click() {
    txtCheats.Text = "";
}

// A code takes hold on the keystroke that makes the whole text equal to it, exactly and
// case-sensitively.
void KrellixVorn::txtCheats_Change() {
    for (const Cheat& cheat : kCheats) {
        if (txtCheats.Text != cheat.code) {
            continue;
        }
        if (cheat.picture != nullptr) {
            (this->*cheat.picture).Visible = true;
            shpBoundaries.FillStyle = FillStyles::Transparent;
        }
        if (cheat.blockColour != nullptr) {
            for (std::size_t i = 0; i < kBlockCount; ++i) {
                rowShapes[i].FillColor = kBlocks[i].*cheat.blockColour;
            }
        }
        if (cheat.blocker) {
            shpBlocker.FillColor = *cheat.blocker;
        }
        if (cheat.ball) {
            shpBall.FillColor = *cheat.ball;
        }
        if (cheat.strobe) {
            tmrStrobe.Enabled = true;
        }
        lblStart.BackColor = cheat.startBack;
        lblBonus.BackColor = cheat.bonusBack;
        lblBonus2.BackColor = cheat.bonus2Back;
        lblStart.ForeColor = White;
        lblBonus.ForeColor = White;
        lblBonus2.ForeColor = White;
    }
}
