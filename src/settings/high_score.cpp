// SPDX-License-Identifier: MIT
#include <cmath>
#include <limits>

#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/caption_number.h"

namespace {
// The score as the 32-bit best score: rounded half to even, and held at the type's limits
// rather than overflowing (only a hand-edited caption can get there).
std::int32_t ToInt32(double score) {
    const double rounded = std::nearbyint(score);
    if (!(rounded > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}
}  // namespace

// There is one best score for the run. It is raised only when the item of the running mode is
// opened; the other mode's item shows a "0" box first and leaves it alone.
void KrellixVorn::ShowHighScore(const MenuItem& itemsMode) {
    if (itemsMode.Checked) {
        const double score = CaptionToNumber(lblScore2.Caption);
        if (score > lngHighScore) {
            lngHighScore = ToInt32(score);
        }
    } else {
        services_.MsgBox("0", MsgBoxButtons::OkOnly, std::nullopt);
    }
    services_.MsgBox(NumberToCaption(lngHighScore), MsgBoxButtons::OkOnly, std::nullopt);
    tmrBall.Enabled = false;
}

void KrellixVorn::mnuFileHighScoreLeisure_Click() {
    ShowHighScore(menu("mnuSettingsGameModeLeisure"));
}

void KrellixVorn::mnuFileHighScoreProgressive_Click() {
    ShowHighScore(menu("mnuSettingsGameModeProgressive"));
}
