// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

#include "runtime/qt/window_icon.h"

// The game's icon for its window, from the PNGs bundled with the program. Window managers draw a
// window's icon in title bars (16 pixels), task bars and switchers (32 and 48) and scale those;
// a desktop that knows the installed game shows the theme's icon instead.
inline QIcon ProgramIcon() {
    return LazyWindowIcon(QStringLiteral(":/icons/%1x%1/apps/krellix-vorn.png"),
                          {16, 32, 48, 64, 128, 256}, {16, 32, 48});
}
