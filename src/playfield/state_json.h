// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "playfield/krellix_vorn.h"
#include "playfield/window_names.h"

// The driver's `state` line: the whole state of the window as one JSON object.
std::string StateJson(const WindowNames& names, const KrellixVorn& window);
