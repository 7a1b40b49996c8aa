// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

class QKeyEvent;

// The window's key handlers speak the desktop's virtual-key codes (Left 37, Up 38, Right 39,
// letters their upper-case code); 0 for a key that has none.
int VirtualKeyCode(const QKeyEvent& event);

// The modifiers held with the key, as the key handlers take them (VirtualKey::ShiftState).
int ShiftState(const QKeyEvent& event);

// The character a key press produces, if any (Enter 13, Escape 27, Backspace 8 included).
std::optional<int> CharacterCode(const QKeyEvent& event);

// The keys that size the window rather than play: full screen, a step larger or smaller, and
// back to the form's own size. The game never hears of them.
enum class WindowKey { FullScreen, Larger, Smaller, ActualSize };
std::optional<WindowKey> WindowKeyOf(const QKeyEvent& event);
