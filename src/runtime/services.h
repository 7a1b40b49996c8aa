// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

enum class MsgBoxButtons { OkOnly, YesNo };

// What a message box returns: the button that closed it.
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The services the game asks of its runtime beyond its controls.
class Services {
public:
    virtual ~Services() = default;

    // Shows a modal box and waits until it is closed; a box without a title of its own shows
    // the window's caption. Returns vbOK, vbYes or vbNo.
    virtual int MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                       const std::optional<std::string>& title) = 0;
    // Sounds the bell and returns at once.
    virtual void Beep() = 0;
    // Ends the program. The caller returns straight away; no further handler runs.
    virtual void End() = 0;
};
