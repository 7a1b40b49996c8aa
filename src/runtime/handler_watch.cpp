// SPDX-License-Identifier: MIT
#include "runtime/handler_watch.h"

#include <functional>
#include <utility>

namespace {

// Wraps the handler so the gate hears of each start before the old code runs, and an empty handler
// stays empty. The gate is captured by reference and must outlive the handler.
void Watch(std::function<void()>& handler, EventGate& gate) {
    if (!handler) {
        return;
    }
    handler = [&gate, inner = std::move(handler)] {
        gate.handlerStarting();
        inner();
    };
}

void WatchMenu(MenuItem& item, EventGate& gate) {
    Watch(item.Click, gate);
    for (MenuItem* child : item.Items) {
        WatchMenu(*child, gate);
    }
}

}  // namespace

void WatchHandlers(KrellixVorn& window, EventGate& gate) {
    for (Timer* timer : window.timersInTieOrder()) {
        Watch(timer->OnTimer, gate);
    }
    for (MenuItem* menu : window.menuBar()) {
        WatchMenu(*menu, gate);
    }
    Watch(window.txtCheats.OnClick, gate);
    // The write handler is read out, wrapped as a copy and stored back through setOnWrite.
    std::function<void()> change = window.txtCheats.Text.onWrite();
    Watch(change, gate);
    window.txtCheats.Text.setOnWrite(std::move(change));
}
