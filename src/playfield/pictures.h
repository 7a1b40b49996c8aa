// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/controls.h"

// The game's pictures and their files in assets/, which the programs bundle: the desktop program
// as Qt resources under :/pictures/, the page in its pictures/ folder (CMakeLists.txt,
// cmake/Web.cmake).
inline constexpr GamePicture kFramePicture{"image1.bmp"};
inline constexpr GamePicture kGreenHills{"green.gif"};  // shown by the cheat tolpa
inline constexpr GamePicture kHero{"superman.bmp"};     // shown by the cheat vumbo

inline constexpr PictureId kPictures[] = {&kFramePicture, &kGreenHills, &kHero};
