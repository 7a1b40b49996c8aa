// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "runtime/virtual_keys.h"

namespace {
// The switch's case labels must be constant expressions, so the host's virtual-key codes are held
// here as 16-bit values that KeyCode can be compared with.
constexpr std::int16_t vbKeyLeft = VirtualKey::kLeft;
constexpr std::int16_t vbKeyUp = VirtualKey::kUp;
constexpr std::int16_t vbKeyRight = VirtualKey::kRight;

// The blocker's resting places at the walls, for the layout's 89-pixel blocker.
constexpr float kBlockerLeftmost = 8;
// 400 plus the blocker's width of 89 is 489, the right edge of the 8 + 481 boundary, just as 8 is
// its left edge.
constexpr float kBlockerRightmost = 400;
constexpr float kBlockerStep = 23;
}  // namespace

void KrellixVorn::Form_Load() {
    blnBallDown = true;
    blnBallRight = true;
    menu("mnuFilePause").Enabled = false;
}

void KrellixVorn::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    switch (KeyCode) {
        // Steering works only while the ball timer runs, so the blocker stays put at the prompt
        // and while paused.
        case vbKeyLeft:
            if (!tmrBall.Enabled) {
                return;
            }
            if (shpBlocker.Left >= shpBoundaries.Left) {
                shpBlocker.Left = shpBlocker.Left - kBlockerStep;
                // A step past the wall snaps back to it: from Left 20, 20 − 23 = −3 is at or left
                // of 8, so Left becomes 8.
                if (shpBlocker.Left <= shpBoundaries.Left) {
                    shpBlocker.Left = kBlockerLeftmost;
                }
            }
            return;
        case vbKeyRight:
            if (!tmrBall.Enabled) {
                return;
            }
            if (shpBlocker.Width + shpBlocker.Left <= shpBoundaries.Left + shpBoundaries.Width) {
                shpBlocker.Left = shpBlocker.Left + kBlockerStep;
                // From Left 390, 413 + 89 = 502 reaches past 489, so Left is set back to 400.
                if (shpBlocker.Width + shpBlocker.Left >=
                    shpBoundaries.Left + shpBoundaries.Width) {
                    shpBlocker.Left = kBlockerRightmost;
                }
            }
            return;
        case vbKeyUp:
            // Up flips the ball timer, so the same key starts play from the prompt and also pauses
            // and resumes; either way the prompt is hidden and stops blinking.
            tmrBall.Enabled = !tmrBall.Enabled;
            lblStart.Visible = false;
            tmrStart.Enabled = false;
            return;
        default:
            return;
    }
}

// Any character starts or resumes; the character itself goes on to the focused control.
void KrellixVorn::Form_KeyPress(std::int16_t /*KeyAscii*/) {
    tmrBall.Enabled = true;
    tmrStart.Enabled = false;
    lblStart.Visible = false;
}

void KrellixVorn::tmrStart_Timer() {
    lblStart.Visible = !lblStart.Visible;
}
