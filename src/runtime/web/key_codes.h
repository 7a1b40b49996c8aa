// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The browser names a key by the text of KeyboardEvent.key ("a", "ArrowLeft", "Enter") and says
// where it lies; the game wants the codes the desktop gives for the same key.

// The key code Form_KeyDown gets: upper-case ASCII for letters, the digit for digits, the
// desktop's codes for the named keys and the number pad; 0 for a key the desktop has no code for.
int VirtualKeyCode(std::string_view key, bool onKeypad);

// The character Form_KeyPress gets, if the key makes one: its first UTF-16 code unit, the control
// characters of Enter, Backspace, Tab and Escape, and Ctrl with a letter as its control code.
std::optional<int> CharacterCode(std::string_view key, bool control);

// The keys the browser would act on itself while the game has the keyboard (scrolling the page,
// quick find, going back), by their KeyboardEvent.key, one a line: the page keeps them from it.
// They are the rows of the key table marked so.
std::string KeysTheGameKeeps();

// The browser's name of a key the game knows by its code, as the key table names it ("ArrowLeft"
// for VirtualKey::kLeft); empty for a key it does not name (letters and digits are their text).
std::string_view BrowserKeyName(int code);
