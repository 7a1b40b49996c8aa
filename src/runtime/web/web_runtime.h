// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/host_window.h"
#include "runtime/runtime.h"

// The one runtime on the browser's clock: it adds only the page's wake-ups, boxes, bell and end,
// so every rule it keeps is one the other hosts share and the tests run natively. The page
// wakes it with one setTimeout for the next due timer (none while no timer runs, nor while the
// page is hidden); a message box is a modal dialog of the page whose answer the waiting handler
// gets back through ASYNCIFY.
class WebRuntime : public Runtime {
public:
    void attach(HostWindow& window) { attachWindow(window); }

    void Beep() override;

protected:
    Nanos now() const override;
    void planWakeAfter(std::optional<Nanos> wait) override;
    int showBox(const std::string& prompt, MsgBoxButtons buttons,
                const std::optional<std::string>& title) override;
    void programEnded() override;
};
