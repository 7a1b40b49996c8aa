// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/host_window.h"
#include "runtime/live_runtime.h"

// The game's runtime in the browser. The page wakes it with one setTimeout for the next due
// timer (none while no timer runs, nor while the page is hidden); a message box is a modal
// dialog of the page whose answer the waiting handler gets back through ASYNCIFY.
class WebRuntime : public LiveRuntime {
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
