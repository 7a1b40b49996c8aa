// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "playfield/krellix_vorn.h"
#include "playfield/window_names.h"
#include "replay/script_words.h"

// The driver's `set TARGET VALUE`, given the line after `set`: writes one property of a control
// or one field, or returns what is wrong and writes nothing.
Error SetTarget(const WindowNames& names, KrellixVorn& window, std::string_view rest);
