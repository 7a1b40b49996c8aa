// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"
#include "playfield/timers.h"

// Which handler each event runs. A host delivers the event through HostWindow; the timer table
// (timers.h) and the menu table (menus.h) lead from the control to its handler in one step.

void KrellixVorn::onLoad() {
    Form_Load();
}

void KrellixVorn::onKeyDown(std::int16_t keyCode, std::int16_t shift) {
    Form_KeyDown(keyCode, shift);
}

void KrellixVorn::onKeyPress(std::int16_t character) {
    Form_KeyPress(character);
}

void KrellixVorn::onTimer(Timer& timer) {
    for (const TimerRow& row : kTimers) {
        if (&(this->*row.timer) == &timer) {
            (this->*row.handler)();
            return;
        }
    }
}

void KrellixVorn::onClick(MenuItem& item) {
    for (std::size_t row = 0; row < kMenuCount; ++row) {
        if (&menuItems_[row] != &item) {
            continue;
        }
        const MenuRow& r = kMenu[row];
        if (r.check == MenuCheck::Alone) {
            CheckOnly(item);
        }
        if (r.handler.plain != nullptr) {
            (this->*r.handler.plain)();
        } else if (r.handler.withValue != nullptr) {
            (this->*r.handler.withValue)(r.value);
        }
        return;
    }
}

void KrellixVorn::onTextBoxClick() {
    txtCheats_Click();
}

void KrellixVorn::onTextBoxChange() {
    txtCheats_Change();
}

void KrellixVorn::onFocusLost() {
    Form_Deactivate();
}
