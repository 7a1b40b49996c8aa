// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "playfield/menus.h"

// Which handler each event runs. A host delivers the event through HostWindow; the timers' table
// here and the menu table (menus.h) lead from the control to its handler in one step.

namespace {
using Handler = void (KrellixVorn::*)();

struct TimerHandler {
    Timer KrellixVorn::*timer;
    Handler handler;
};

constexpr TimerHandler kTimerHandlers[] = {
    {&KrellixVorn::tmrBall, &KrellixVorn::tmrBall_Timer},
    {&KrellixVorn::tmrStart, &KrellixVorn::tmrStart_Timer},
    {&KrellixVorn::tmrStrobe, &KrellixVorn::tmrStrobe_Timer},
};

// Runs the handler of the control `control` is, if it has one.
template <typename Control, std::size_t N, typename Row>
void Dispatch(KrellixVorn& window, const Control& control, const Row (&table)[N],
              Control KrellixVorn::*Row::*member) {
    for (const Row& row : table) {
        if (&(window.*(row.*member)) == &control) {
            (window.*row.handler)();
            return;
        }
    }
}
}  // namespace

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
    Dispatch(*this, timer, kTimerHandlers, &TimerHandler::timer);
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
