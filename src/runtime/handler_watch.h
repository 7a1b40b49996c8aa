// SPDX-License-Identifier: MIT
#pragma once

#include "playfield/krellix_vorn.h"
#include "runtime/event_gate.h"

// Makes every timer, menu and cheat-box handler the window has bound report its start to the
// gate. Call once the window's handlers are bound and before its events flow.
void WatchHandlers(KrellixVorn& window, EventGate& gate);
