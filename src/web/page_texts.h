// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "runtime/virtual_keys.h"

// What the page says of this game around the window the game draws, and the keys it offers a
// finger. The build writes them into the page (page_shell.cpp), so the page holds none of them.
namespace PageTexts {

// Read after the playfield's name: how to play.
inline constexpr const char* kKeyHint = "Any key starts; the arrow keys move the blocker.";
// What a screen reader calls the menu bar.
inline constexpr const char* kMenuBar = "Menu bar";
// The page shown once the game has ended, and its one button.
inline constexpr const char* kOver = "The game is over.";
inline constexpr const char* kStartAgain = "Start again";
// The button beside the game that downloads the game so far, what it says of itself, and the
// end of the file's name, after the program's: a script the driver plays again to the moment it
// was saved.
inline constexpr const char* kSaveGame = "Save this game";
inline constexpr const char* kSaveGameHint =
    "Downloads the game so far, which the desktop game's --replay shows again";
inline constexpr const char* kSavedGameFile = "-game.txt";

// An on-screen key for a device whose main pointer is a finger: the key it presses, what a
// screen reader calls it, and whether it repeats while held, as a held key does.
struct TouchKey {
    int code;
    const char* name;
    bool repeats;
};

inline constexpr std::array kTouchKeys{
    TouchKey{VirtualKey::kLeft, "Left", true},
    TouchKey{VirtualKey::kRight, "Right", true},
    TouchKey{VirtualKey::kUp, "Up: start, pause and resume", false},
};

}  // namespace PageTexts
