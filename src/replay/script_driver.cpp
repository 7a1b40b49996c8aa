// SPDX-License-Identifier: MIT
#include "replay/script_driver.h"

#include <ostream>

// Members are built in their declared order, so the runtime's print callback, the window and the
// runner each find the members they use already built.
ScriptDriver::ScriptDriver(std::ostream& out)
    : out_(out),
      runtime_([this](std::string_view line) { out_ << line << '\n'; }),
      window_(runtime_),
      runner_(runtime_, window_, out_) {
    runtime_.attach(window_);
    window_.load();
}
