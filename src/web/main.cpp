// SPDX-License-Identifier: MIT
#include <memory>
#include <optional>

#include "playfield/krellix_vorn.h"
#include "playfield/state_json.h"
#include "playfield/window_names.h"
#include "runtime/web/web_host.h"

// Krellix Vorn in the page: the browser host running this game. main() returns at once; the
// page starts the game when it is ready and drives it from then on.
namespace {
KrellixVorn* made = nullptr;
std::optional<WindowNames> names;
}  // namespace

int main() {
    HostInPage(
        [](Services& services) {
            auto game = std::make_unique<KrellixVorn>(services);
            made = game.get();
            names.emplace(*game);
            return game;
        },
        [] { return StateJson(*names, *made); });
    return 0;
}
