// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "playfield/krellix_vorn.h"
#include "runtime/qt/game_window.h"

// Krellix Vorn in its desktop window: the Qt host running this game.
class DesktopGame : public GameWindow {
public:
    explicit DesktopGame(RuntimeObserver* observer = nullptr)
        : GameWindow([](Services& services) { return std::make_unique<KrellixVorn>(services); },
                     observer) {}

    KrellixVorn& game() { return static_cast<KrellixVorn&>(GameWindow::game()); }
};
