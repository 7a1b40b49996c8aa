// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// Each function paints one of the game's pictures at its final size. They draw only shapes, never
// text, so the output does not depend on which fonts a machine happens to have.
namespace scenes {

// 100x62: the Left, Up and Right key caps that play the game.
QImage paintArrowKeys();

// 1280x1024: rolling green hills, trees and a sunny sky for the backdrop.
QImage paintGreenHills();

// 320x228: our caped hero flying over a city skyline at night.
QImage paintNightFlight();

}  // namespace scenes
