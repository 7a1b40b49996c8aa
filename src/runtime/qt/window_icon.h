// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// A window icon from PNG files of several sizes (`pattern` with %1 for the size, as in
// ":/icons/%1x%1/apps/name.png"), offered to the window system at the `offered` sizes alone. No
// file is read until a size is asked for, each answer comes from the smallest file at least that
// large, and no pixel is kept: a window's icon is asked for once, when the window is made.
QIcon LazyWindowIcon(const QString& pattern, const QList<int>& files, const QList<int>& offered);
