// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/controls.h"
#include "runtime/host_window.h"
#include "runtime/services.h"

// One event that went through the gate and reached the window, as a record names it.
struct TakenEvent {
    // Work: anything else handed to the gate (tests and benchmarks), which no record can name.
    enum class Kind { KeyDown, KeyPress, Menu, TextBoxClick, TextEdited, FocusLost, Timer, Work };
    TakenEvent(Kind kind, int code = 0, const char* name = nullptr)
        : kind(kind), code(code), name(name) {}

    Kind kind;
    int code;               // the key code or character
    const char* name;       // the menu item, the timer or the text box
    std::string_view text;  // the text box's text after an edit
};

// Hears what a Runtime does, in the order it does it; the recorder is one. Every call comes
// after the runtime has acted, except eventStarting, which comes before the handler runs.
class RuntimeObserver {
public:
    using Nanos = std::int64_t;
    virtual ~RuntimeObserver() = default;

    // The runtime planned the window's timers, at `now` on its clock; the window loads next.
    virtual void attached(HostWindow& window, Nanos now) = 0;
    // An event is about to reach the window at `now`.
    virtual void eventStarting(Nanos now) = 0;
    // The event reached the window and its handler has returned.
    virtual void eventTaken(const TakenEvent& event) = 0;
    // A message box was open from `opened` to `closed` and closed with `reply`.
    virtual void boxClosed(MsgBoxButtons buttons, int reply, Nanos opened, Nanos closed) = 0;
    // The program has ended; no event follows.
    virtual void ended() = 0;
};
