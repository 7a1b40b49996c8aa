// SPDX-License-Identifier: MIT
#include <memory>

#include "playfield/krellix_vorn.h"
#include "runtime/web/web_host.h"

// Krellix Vorn in the page: the browser host running this game. main() returns at once; the
// page starts the game when it is ready and drives it from then on.
int main() {
    HostInPage([](Services& services) { return std::make_unique<KrellixVorn>(services); });
    return 0;
}
