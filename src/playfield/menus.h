// SPDX-License-Identifier: MIT
#pragma once

// The menu bar as a table: one row per item, parents before their items, each menu's items in
// the order they show. The window builds its menu tree from it and runs a clicked item's handler
// from its row; a file that names an item, menu("mnuFilePause"), includes it.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "playfield/krellix_vorn.h"
#include "runtime/colour.h"

// What a click runs: a handler of its own, or a handler shared by several rows that takes the
// row's value (a colour, a tick period).
struct MenuHandler {
    using Plain = void (KrellixVorn::*)();
    using WithValue = void (KrellixVorn::*)(std::uint32_t value);

    // With neither pointer set, the row opens a menu. A click on it runs nothing in onClick, and
    // MenuTableIsSound counts only such rows as parents.
    constexpr MenuHandler() = default;
    // These constructors are left implicit so that a table cell can be written as
    // &KrellixVorn::Handler. The member function's signature chooses this constructor or the next,
    // so at most one pointer is ever set.
    constexpr MenuHandler(Plain handler) : plain(handler) {}          // NOLINT: a row's cell
    constexpr MenuHandler(WithValue handler) : withValue(handler) {}  // NOLINT: a row's cell

    // onClick tries plain first and passes it no value.
    Plain plain = nullptr;
    WithValue withValue = nullptr;
};

// Alone: a click checks the item and unchecks the other items of its menu before the handler
// runs. Kept: the handler decides; the marks stay as they are otherwise.
enum class MenuCheck { Kept, Alone };

// A row's index is also its item's index in menuItems_ and the row that a MenuId holds, so
// reordering rows moves all three together.
struct MenuRow {
    const char* name;
    const char* caption;
    const char* parent;   // nullptr: a menu of the menu bar
    MenuHandler handler;  // none: the item opens a menu
    // Easy hands 55 and Hard 25 to ChooseDifficulty. Rows with a plain handler, or with none,
    // leave this at 0 and it goes unused.
    std::uint32_t value;  // handed to a shared handler
    // With Alone, CheckOnly marks the clicked item before the handler runs, so the mark is already
    // in place when the handler starts.
    MenuCheck check;
    bool checked;  // at start
    // Resume starts disabled, and Form_Load also disables Pause, so neither is offered before play
    // begins.
    bool enabled;  // at start
};

// clang-format off
inline constexpr MenuRow kMenu[] = {
    // name                                   caption         parent                         handler                                                  value                    check             checkedenabled
    {"mnuFile",                             "&File",        nullptr,                       {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuFileNewGame",                      "New Game",     "mnuFile",                     &KrellixVorn::mnuFileNewGame_Click,                      0,                       MenuCheck::Kept,  false, true},
    {"mnuFilePause",                        "Pause",        "mnuFile",                     &KrellixVorn::mnuFilePause_Click,                        0,                       MenuCheck::Kept,  false, true},
    {"mnuFileResume",                       "Resume",       "mnuFile",                     &KrellixVorn::mnuFileResume_Click,                       0,                       MenuCheck::Kept,  false, false},
    {"mnuFileHighScore",                    "High Score",   "mnuFile",                     {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuFileHighScoreLeisure",             "Leisure",      "mnuFileHighScore",            &KrellixVorn::mnuFileHighScoreLeisure_Click,             0,                       MenuCheck::Alone, true,  true},
    {"mnuFileHighScoreProgressive",         "Progressive",  "mnuFileHighScore",            &KrellixVorn::mnuFileHighScoreProgressive_Click,         0,                       MenuCheck::Alone, false, true},
    {"mnuFileExit",                         "Exit",         "mnuFile",                     &KrellixVorn::mnuFileExit_Click,                         0,                       MenuCheck::Kept,  false, true},
    {"mnuSettings",                         "&Settings",    nullptr,                       {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsDifficulty",               "Difficulty",   "mnuSettings",                 {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsDifficultyEasy",           "Easy",         "mnuSettingsDifficulty",       &KrellixVorn::ChooseDifficulty,                          55,                      MenuCheck::Alone, false, true},
    {"mnuSettingsDifficultyMedium",         "Medium",       "mnuSettingsDifficulty",       &KrellixVorn::ChooseDifficulty,                          KrellixVorn::kStartTick, MenuCheck::Alone, true,  true},
    {"mnuSettingsDifficultyHard",           "Hard",         "mnuSettingsDifficulty",       &KrellixVorn::ChooseDifficulty,                          25,                      MenuCheck::Alone, false, true},
    {"mnuSettingsDifficultyInsane",         "Insane",       "mnuSettingsDifficulty",       &KrellixVorn::ChooseDifficulty,                          15,                      MenuCheck::Alone, false, true},
    {"mnuSettingsColours",                  "Colours",      "mnuSettings",                 {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsColourBall",               "Ball",         "mnuSettingsColours",          {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsColourBallOriginal",       "Original",     "mnuSettingsColourBall",       &KrellixVorn::ChooseBallColour,                          RgbColour::LightGrey,    MenuCheck::Alone, true,  true},
    {"mnuSettingsColourBallBlue",           "Blue",         "mnuSettingsColourBall",       &KrellixVorn::ChooseBallColour,                          RgbColour::Blue,         MenuCheck::Alone, false, true},
    {"mnuSettingsColourBallRed",            "Red",          "mnuSettingsColourBall",       &KrellixVorn::ChooseBallColour,                          RgbColour::Red,          MenuCheck::Alone, false, true},
    {"mnuSettingsColourBallGreen",          "Green",        "mnuSettingsColourBall",       &KrellixVorn::ChooseBallColour,                          RgbColour::Green,        MenuCheck::Alone, false, true},
    {"mnuSettingsColourBlocker",            "Blocker",      "mnuSettingsColours",          {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsColoursBlockerOriginal",   "Original",     "mnuSettingsColourBlocker",    &KrellixVorn::ChooseBlockerColour,                       RgbColour::Red,          MenuCheck::Alone, true,  true},
    {"mnuSettingsColourBlockerBlue",        "Blue",         "mnuSettingsColourBlocker",    &KrellixVorn::ChooseBlockerColour,                       RgbColour::Blue,         MenuCheck::Alone, false, true},
    {"mnuSettingsColourBackground",         "Background",   "mnuSettingsColours",          {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsColourBackgroundBlack",    "Black",        "mnuSettingsColourBackground", &KrellixVorn::mnuSettingsColourBackgroundBlack_Click,    0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsColourBackgroundOriginal", "Original",     "mnuSettingsColourBackground", &KrellixVorn::mnuSettingsColourBackgroundOriginal_Click, 0,                       MenuCheck::Kept,  true,  true},
    {"mnuSettingsCheats",                   "Cheats",       "mnuSettings",                 &KrellixVorn::mnuSettingsCheats_Click,                   0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsGameMode",                 "Game Mode",    "mnuSettings",                 {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuSettingsGameModeLeisure",          "Leisure",      "mnuSettingsGameMode",         &KrellixVorn::mnuSettingsGameModeLeisure_Click,          0,                       MenuCheck::Alone, true,  true},
    {"mnuSettingsGameModeProgressive",      "Progressive",  "mnuSettingsGameMode",         &KrellixVorn::mnuSettingsGameModeProgressive_Click,      0,                       MenuCheck::Alone, false, true},
    {"mnuHelp",                             "&Help",        nullptr,                       {},                                                      0,                       MenuCheck::Kept,  false, true},
    {"mnuHelpInstructions",                 "Instructions", "mnuHelp",                     &KrellixVorn::mnuHelpInstructions_Click,                 0,                       MenuCheck::Kept,  false, true},
    {"mnuHelpAbout",                        "About",        "mnuHelp",                     &KrellixVorn::mnuHelpAbout_Click,                        0,                       MenuCheck::Kept,  false, true},
};
// clang-format on

inline constexpr std::size_t kMenuCount = std::size(kMenu);

// Stops the build where a name is not in the table: it is not a constant expression.
inline void NoSuchMenuItem() {}

// This is a linear search by string_view comparison that runs only at compile time.
// MenuRowOf("mnuFilePause") passes mnuFile (0) and mnuFileNewGame (1) and returns 2.
consteval std::size_t MenuRowOf(std::string_view name) {
    for (std::size_t row = 0; row < kMenuCount; ++row) {
        if (name == kMenu[row].name) {
            return row;
        }
    }
    // This is reached only for a name that is not in the table. Calling a function that is not
    // constexpr ends the constant evaluation, which a consteval call cannot survive, so the build
    // stops here.
    NoSuchMenuItem();
    // This value is never returned in a build that succeeds; it gives every path a return.
    return kMenuCount;
}

// MenuId holds a row fixed at compile time, so menu() indexes menuItems_ directly with no search
// at run time, and the row is always below kMenuCount.
struct MenuId {
    // NOLINTNEXTLINE(google-explicit-constructor): names read as ids
    consteval MenuId(const char* name) : row(MenuRowOf(name)) {}
    std::size_t row;
};

// This relies on buildMenuBar having pushed one item per row in table order; an id used before
// that would index an empty vector.
inline MenuItem& KrellixVorn::menu(MenuId id) {
    return menuItems_[id.row];
}

// This is the same lookup for a const window.
inline const MenuItem& KrellixVorn::menu(MenuId id) const {
    return menuItems_[id.row];
}

// Every name once, and every parent a menu listed before its items.
consteval bool MenuTableIsSound() {
    // Each of the 33 rows is compared with every earlier one. This runs only at compile time, so
    // the quadratic walk costs the program nothing.
    for (std::size_t row = 0; row < kMenuCount; ++row) {
        for (std::size_t other = 0; other < row; ++other) {
            // If a second row reused a name, MenuRowOf and buildMenuBar's parent search would both
            // find only the first.
            if (std::string_view(kMenu[row].name) == kMenu[other].name) {
                return false;
            }
        }
        // A menu of the menu bar has no parent to check.
        if (kMenu[row].parent == nullptr) {
            continue;
        }
        // The parent must be an earlier row with no handler, meaning a menu rather than an item.
        // For example, mnuSettingsColourBallBlue's parent, mnuSettingsColourBall, is such a row
        // earlier in the table, so the check passes.
        bool parentBefore = false;
        for (std::size_t other = 0; other < row; ++other) {
            // The scan continues after a match, but the || keeps the flag true once it is set.
            parentBefore =
                parentBefore || (std::string_view(kMenu[row].parent) == kMenu[other].name &&
                                 !kMenu[other].handler.plain && !kMenu[other].handler.withValue);
        }
        // Without this check, buildMenuBar would find no parent among the items pushed so far, and
        // the item would join no menu.
        if (!parentBefore) {
            return false;
        }
    }
    return true;
}
// This is evaluated in every file that includes the table, so an unsound table stops the build
// before any window is made.
static_assert(MenuTableIsSound(), "a menu item named twice, or listed before its menu");
