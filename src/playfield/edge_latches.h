// SPDX-License-Identifier: MIT
#pragma once

// Which of the ball's edges lay within an object's extent at some point since the last reset.
// The tick only ever sets these; ResetEdgeLatches clears them all at once.
struct EdgeLatches {
    bool TopIn = false;
    bool BottomIn = false;
    bool RightIn = false;
    bool LeftIn = false;
};
