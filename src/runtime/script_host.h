// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

class Runtime;

// A runtime that a script of the driver's commands can play: its clock moves only when the
// script says, and its message boxes are answered from the script's queue. The headless host is
// one; the desktop's is one while it shows a recorded game.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Runtime& scriptRuntime() = 0;
    // Moves the clock on by `milliseconds`, running every timer event that falls due meanwhile.
    virtual void advance(std::int64_t milliseconds) = 0;
    // The answer to the next Yes/No box (6 Yes, 7 No); a box with none queued is answered Yes.
    virtual void queueAnswer(int reply) = 0;
};
